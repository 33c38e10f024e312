// The one lock of the user area. Windows, classes, queues and menus are
// shared by every thread of the process, so all of their state is read and
// written under this lock; window procedures and hooks are always called
// with it released, because they call back into the window functions.
#pragma once

#include <mutex>

namespace nimbrel::user {

using Lock = std::unique_lock<std::mutex>;

std::mutex& UserMutex();

// Releases a held lock for a scope (around a call out to a window procedure)
// and takes it again at the end.
class ScopedUnlock {
public:
    explicit ScopedUnlock(Lock& lock) : lock_(lock) { lock_.unlock(); }
    ~ScopedUnlock() { lock_.lock(); }
    ScopedUnlock(const ScopedUnlock&) = delete;
    ScopedUnlock& operator=(const ScopedUnlock&) = delete;

private:
    Lock& lock_;
};

}  // namespace nimbrel::user
