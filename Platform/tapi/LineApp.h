// A telephony session (HLINEAPP): the lines the device had when the session
// started and the session's event. Sessions live in a process-wide table, so
// a stale or made-up handle is refused instead of being dereferenced; handle
// values are never reused.
#pragma once

#include <memory>
#include <vector>

#include "tapi.h"
#include "tapi/LineDevice.h"

namespace nimbrel::tapi {

class LineApp {
public:
    LineApp(std::vector<LineDevice> lines, HANDLE event);

    const std::vector<LineDevice>& Lines() const { return lines_; }
    // The line with that device id, or null.
    const LineDevice* Line(DWORD deviceId) const;
    HANDLE Event() const { return event_; }

private:
    std::vector<LineDevice> lines_;
    HANDLE event_;
};

// Enters a session in the table and returns its new handle.
HLINEAPP InsertLineApp(std::shared_ptr<LineApp> app);
// The session behind a handle, or null.
std::shared_ptr<LineApp> FindLineApp(HLINEAPP handle);
// Takes a session out of the table; null when the handle was not there.
std::shared_ptr<LineApp> RemoveLineApp(HLINEAPP handle);

}  // namespace nimbrel::tapi
