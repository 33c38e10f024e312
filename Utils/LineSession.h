// A telephony session of the calling process, shut down with its holder.
#pragma once

#include "tapi.h"

class LineSession {
public:
    LineSession() = default;
    ~LineSession();
    LineSession(const LineSession&) = delete;
    LineSession& operator=(const LineSession&) = delete;

    // Starts the session in the event model at the device's version; the
    // telephony result (0 or a LINEERR_ code).
    LONG Initialize();

    HLINEAPP App() const { return app_; }
    DWORD DeviceCount() const { return deviceCount_; }

private:
    HLINEAPP app_ = nullptr;
    DWORD deviceCount_ = 0;
};
