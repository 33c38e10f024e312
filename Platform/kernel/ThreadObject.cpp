/*
 * Keeps a thread's id and exit state under the shared signal lock. Finish() sets the flag and the
 * code in one locked step, then wakes the waiters after releasing the lock they need.
 */
#include "kernel/ThreadObject.h"

#include "winbase.h"

#include "kernel/Signals.h"

namespace nimbrel::kernel {

DWORD ThreadObject::Id() const
{
    auto lock = LockSignals();
    return id_;
}

void ThreadObject::SetId(DWORD id)
{
    auto lock = LockSignals();
    id_ = id;
}

DWORD ThreadObject::ExitCode() const
{
    auto lock = LockSignals();
    return finished_ ? exitCode_ : static_cast<DWORD>(STILL_ACTIVE);
}

void ThreadObject::Finish(DWORD exitCode)
{
    {
        auto lock = LockSignals();
        finished_ = true;
        exitCode_ = exitCode;
    }
    SignalsChanged();
}

}  // namespace nimbrel::kernel
