// MAPIInitialize, MAPIUninitialize and MAPILogonEx. The count of
// initialisations is the process's: any thread may initialise, log on and
// uninitialise.
#include "mapix.h"

#include <mutex>

#include "mapi/ApiGuard.h"
#include "mapi/Schema.h"
#include "mapi/Session.h"

namespace {

constexpr ULONG LogonFlags = MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_EXPLICIT_PROFILE | MAPI_EXTENDED |
                             MAPI_USE_DEFAULT | MAPI_NO_MAIL | MAPI_UNICODE;

std::mutex initMutex;
unsigned initCount = 0;

bool Initialized()
{
    std::lock_guard lock(initMutex);
    return initCount > 0;
}

}  // namespace

HRESULT MAPIInitialize(LPVOID lpMapiInit)
{
    if (lpMapiInit && static_cast<const MAPIINIT_0*>(lpMapiInit)->ulVersion != MAPI_INIT_VERSION)
        return MAPI_E_VERSION;
    std::lock_guard lock(initMutex);
    ++initCount;
    return S_OK;
}

void MAPIUninitialize()
{
    std::lock_guard lock(initMutex);
    if (initCount > 0)
        --initCount;
}

HRESULT MAPILogonEx(ULONG_PTR, LPWSTR, LPWSTR, FLAGS flFlags, LPMAPISESSION* lppSession)
{
    return nimbrel::mapi::Guarded([&]() -> HRESULT {
        if (!lppSession)
            return MAPI_E_INVALID_PARAMETER;
        *lppSession = nullptr;
        if (!Initialized())
            return MAPI_E_NOT_INITIALIZED;
        if (flFlags & ~LogonFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        // The store's tables are made here, so that a failing device.db shows
        // at the logon rather than halfway through a walk.
        nimbrel::mapi::EnsureStoreSchema();
        *lppSession = new nimbrel::mapi::Session();
        return S_OK;
    });
}
