/*
 * Sets, replaces, finds and removes the timer entries kept in thread queues. A window's timer goes
 * into the queue of the window's thread, one without a window into the caller's, and an entry is
 * identified by window and id together. SetTimer and KillTimer take the user lock themselves,
 * while TimerProcedure and ForgetTimers expect it held.
 */
#include "user/Timers.h"

#include <algorithm>
#include <chrono>

#include "user/ApiGuard.h"
#include "user/ThreadQueue.h"
#include "user/Window.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

std::shared_ptr<ThreadQueue> TimerQueue(Lock& lock, HWND hwnd)
{
    if (!hwnd)
        return CurrentQueue(lock);
    const auto window = WindowTable::Get().Find(hwnd, true);
    return window ? window->queue : nullptr;
}

// The pointer leads into the queue's vector, so it holds only until a timer is added or removed.
Timer* FindTimer(ThreadQueue& queue, HWND hwnd, UINT_PTR id)
{
    const auto it = std::find_if(queue.timers.begin(), queue.timers.end(),
        [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
    return it == queue.timers.end() ? nullptr : &*it;
}

}  // namespace

TIMERPROC TimerProcedure(Lock& lock, HWND hwnd, UINT_PTR id)
{
    const auto queue = TimerQueue(lock, hwnd);
    if (!queue)
        return nullptr;
    const Timer* timer = FindTimer(*queue, hwnd, id);
    return timer ? timer->proc : nullptr;
}

void ForgetTimers(Lock& lock, HWND hwnd)
{
    (void)lock;
    for (const auto& queue : AllQueues())
        std::erase_if(queue->timers, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
}

}  // namespace nimbrel::user

using namespace nimbrel::user;

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc)
{
    return Guarded<UINT_PTR>(0, [&]() -> UINT_PTR {
        Lock lock(UserMutex());
        const auto queue = TimerQueue(lock, window);
        if (!queue)
            return 0;
        // Out-of-range periods are pulled to the nearer limit, so 0 becomes USER_TIMER_MINIMUM.
        const UINT elapse = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(elapse);
        // A thread timer keeps the caller's id only when that timer exists. With timers 1 and 2
        // set, id 2 replaces the second, while id 7 is ignored and the new timer gets 3.
        if (!window && (id == 0 || !FindTimer(*queue, nullptr, id))) {
            // A new thread timer gets an id of its own.
            do {
                id = queue->nextThreadTimerId++;
            } while (id == 0 || FindTimer(*queue, nullptr, id));
        }
        if (Timer* existing = FindTimer(*queue, window, id)) {
            existing->elapseMs = elapse;
            existing->proc = timerProc;
            existing->due = due;
        } else {
            queue->timers.push_back(Timer{window, id, elapse, timerProc, due});
        }
        // A blocked thread has to wake, or it could sleep past the new due time.
        queue->Wake();
        // A window timer may have id 0 and is stored under it, but 0 would report failure, so 1 is
        // returned.
        return id != 0 ? id : 1;
    });
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Lock lock(UserMutex());
        const auto queue = TimerQueue(lock, window);
        if (!queue)
            return FALSE;
        const auto removed = std::erase_if(
            queue->timers, [&](const Timer& timer) { return timer.hwnd == window && timer.id == id; });
        if (removed == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return TRUE;
    });
}
