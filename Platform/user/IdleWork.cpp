/*
 * Composes the screen and runs an optional hook before a thread blocks, and lets other threads
 * wait for that moment. They share one counter and one condition variable under the user lock:
 * NoteWaiting raises the counter and wakes them, and each waiter then rechecks its own condition.
 */
#include "user/IdleWork.h"

#include <condition_variable>
#include <functional>
#include <memory>

#include "user/Compositor.h"
#include "user/Keyboard.h"
#include "user/TestHook.h"
#include "user/ThreadQueue.h"

namespace nimbrel::user {
namespace {

std::shared_ptr<const std::function<void()>>& Hook()
{
    static auto* hook = new std::shared_ptr<const std::function<void()>>;
    return *hook;
}

// A hook that itself waits for messages can come back to RunIdleWork; this keeps it from running
// inside itself.
thread_local bool runningHook = false;

struct IdleSignal {
    std::condition_variable changed;  // with the user lock
    std::uint64_t count = 0;
};

IdleSignal& Signal()
{
    static auto* signal = new IdleSignal;
    return *signal;
}

}  // namespace

void RunIdleWork(Lock& lock)
{
    ComposeIfChanged(lock);
    // The copied pointer keeps the hook alive if SetIdleHook replaces it while the lock is
    // released.
    const auto hook = Hook();
    if (!hook || runningHook)
        return;
    struct Running {
        Running() { runningHook = true; }
        ~Running() { runningHook = false; }
    } running;
    ScopedUnlock unlock(lock);
    (*hook)();
}

void NoteWaiting(ThreadQueue& queue)
{
    queue.waiting = true;
    ++Signal().count;
    Signal().changed.notify_all();
}

std::uint64_t IdleCount()
{
    Lock lock(UserMutex());
    return Signal().count;
}

void WaitForIdleAfter(std::uint64_t seen, std::chrono::steady_clock::time_point until)
{
    Lock lock(UserMutex());
    auto& signal = Signal();
    // A count that has already moved past `seen` ends the wait at once, so reading IdleCount
    // before giving the work misses nothing.
    signal.changed.wait_until(lock, until, [&] { return signal.count != seen; });
}

bool WaitForInputIdle(std::chrono::steady_clock::time_point until)
{
    Lock lock(UserMutex());
    return Signal().changed.wait_until(lock, until, [&] {
        const auto queue = InputQueue(lock);
        return !queue || queue->waiting;
    });
}

namespace test {

void SetIdleHook(std::function<void()> hook)
{
    Lock lock(UserMutex());
    if (hook)
        Hook() = std::make_shared<const std::function<void()>>(std::move(hook));
    else
        Hook().reset();
}

}  // namespace test
}  // namespace nimbrel::user
