#include "LineSession.h"

LineSession::~LineSession()
{
    if (app_)
        lineShutdown(app_);
}

LONG LineSession::Initialize()
{
    LINEINITIALIZEEXPARAMS params{};
    params.dwTotalSize = sizeof(params);
    params.dwOptions = LINEINITIALIZEEXOPTION_USEEVENT;
    DWORD version = TAPI_CURRENT_VERSION;
    // The session's event belongs to the session: lineShutdown closes it.
    return lineInitializeEx(&app_, nullptr, nullptr, nullptr, &deviceCount_, &version, &params);
}
