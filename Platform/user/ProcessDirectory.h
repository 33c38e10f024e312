// This process's entry in run/: a lock file held while the process lives
// (a dead process's entry is recognised by its free lock, whatever became
// of its pid) and the list of its top-level windows, rewritten whenever it
// changes.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/FileDescriptor.h"
#include "user/UserLock.h"
#include "user/Wire.h"

namespace nimbrel::user {

class ProcessDirectory {
public:
    static ProcessDirectory& Get();

    // Rewrites the entry when the top-level windows changed. User lock held.
    void Update(Lock& lock);
    // Takes the lock file of the current device (once per device).
    void Register();

    // True while the process with this pid holds its lock file.
    static bool IsAlive(DWORD pid);

private:
    unsigned generation_ = 0;
    kernel::FileDescriptor lockFile_;
    std::string written_;
    HWND foreground_ = nullptr;
    std::int64_t activatedAt_ = 0;
};

}  // namespace nimbrel::user
