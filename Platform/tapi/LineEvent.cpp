/*
 * Blocks on the condition variable until the flag is set or time runs out; the predicate absorbs
 * spurious wake-ups.
 */
#include "tapi/LineEvent.h"

#include <chrono>

#include "winbase.h"

namespace nimbrel::tapi {

bool LineEvent::Wait(DWORD timeoutMs)
{
    std::unique_lock lock(mutex_);
    if (timeoutMs == INFINITE) {
        changed_.wait(lock, [this] { return signalled_; });
        return true;
    }
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return signalled_; });
}

}  // namespace nimbrel::tapi
