// A process of the host named so that it cannot be mistaken for a later
// process that got the same id: its id together with the moment it started.
// Window notifications carry the stamp of the process that made them and
// are dropped once that process is gone.
#pragma once

#include <cstdint>

namespace nimbrel::notify {

struct ProcessStamp {
    std::int64_t pid = 0;
    // The start time in clock ticks since the host booted (/proc/PID/stat).
    std::int64_t start = 0;
};

ProcessStamp CurrentProcessStamp();

// True while the process of the stamp runs (a zombie has ended).
bool IsRunning(const ProcessStamp& stamp);

}  // namespace nimbrel::notify
