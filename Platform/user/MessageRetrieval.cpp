/*
 * Finds the next message for the calling thread by trying its sources in a fixed order, restarting
 * from the top whenever something ran that could have changed them. FetchMessage is the loop: sent
 * messages are served inside it, while posted messages, keys, the quit flag, painting and timers
 * are turned into a MSG for the caller. If nothing is found and waiting is allowed, idle work runs
 * once, then the thread sleeps until it is woken or a time comes due. The queue's lists are shared
 * with other threads under the lock, which is released while hooks and procedures run.
 */
#include "user/MessageRetrieval.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "user/IdleWork.h"
#include "user/Keyboard.h"
#include "user/MessageDelivery.h"
#include "user/ThreadQueue.h"
#include "user/UpdateRegion.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

using Clock = std::chrono::steady_clock;

bool InRange(UINT message, const FetchOptions& options)
{
    // Both limits 0 means no filter. Otherwise both ends count: 0x0100 to 0x0108 lets WM_KEYDOWN
    // (0x0100) through but not WM_TIMER (0x0113).
    if (options.filterMin == 0 && options.filterMax == 0)
        return true;
    return message >= options.filterMin && message <= options.filterMax;
}

bool MatchesWindow(HWND hwnd, const FetchOptions& options)
{
    if (!options.window)
        return true;
    if (options.window == reinterpret_cast<HWND>(-1))
        return hwnd == nullptr;
    return WindowTable::Get().IsDescendant(options.window, hwnd);
}

bool Matches(const MSG& message, const FetchOptions& options)
{
    return InRange(message.message, options) && MatchesWindow(message.hwnd, options);
}

bool TakePosted(ThreadQueue& queue, const FetchOptions& options, MSG& out)
{
    // The oldest match is taken; older messages that the filter rejects keep their places.
    const auto it = std::find_if(
        queue.posted.begin(), queue.posted.end(), [&](const MSG& message) { return Matches(message, options); });
    if (it == queue.posted.end())
        return false;
    out = *it;
    if (options.remove)
        queue.posted.erase(it);
    return true;
}

// Keys go to the focus window as it is when the key is taken, so a key that
// moved the focus sends the next one to the new focus window.
HWND KeyTarget(ThreadQueue& queue)
{
    auto& table = WindowTable::Get();
    if (queue.focus && table.Find(queue.focus))
        return queue.focus;
    if (queue.active && table.Find(queue.active))
        return queue.active;
    return nullptr;
}

// Consumed means that FilterKey used up the key: it has left the queue, but the caller must not
// see it.
enum class InputStep { None, Taken, Consumed };

InputStep TakeInput(Lock& lock, ThreadQueue& queue, const FetchOptions& options, MSG& out)
{
    if (queue.input.empty())
        return InputStep::None;
    // Only the oldest key is considered. If it doesn't match, later ones wait behind it, so keys
    // are never taken out of order. The target is set on a copy, so a peeked key gets its window
    // worked out again next time.
    MSG message = queue.input.front();
    message.hwnd = KeyTarget(queue);
    if (!Matches(message, options))
        return InputStep::None;
    out = message;
    if (!options.remove)
        return InputStep::Taken;
    // Removed before the lock is released, or a fetch made while FilterKey runs would take the
    // same key again.
    queue.input.pop_front();
    NoteKeyTaken(lock, message);
    bool consumed;
    {
        ScopedUnlock unlock(lock);
        consumed = FilterKey(message);
    }
    return consumed ? InputStep::Consumed : InputStep::Taken;
}

std::optional<Clock::time_point> NextTimerDue(const ThreadQueue& queue)
{
    std::optional<Clock::time_point> next;
    for (const auto& timer : queue.timers) {
        if (!next || timer.due < *next)
            next = timer.due;
    }
    return next;
}

// The thread with the window in front wakes every second, so the idle work
// keeps the clock in the caption bar current.
std::optional<Clock::time_point> NextWake(const ThreadQueue& queue)
{
    auto next = NextTimerDue(queue);
    auto& table = WindowTable::Get();
    const auto front = table.Find(table.foreground);
    if (front && front->queue.get() == &queue) {
        const auto second = Clock::now() + std::chrono::seconds(1);
        if (!next || second < *next)
            next = second;
    }
    return next;
}

bool TakeTimer(ThreadQueue& queue, const FetchOptions& options, MSG& out)
{
    if (!InRange(WM_TIMER, options))
        return false;
    const auto now = Clock::now();
    // Of the timers that are due and match, the one due longest wins, so a short period can't
    // starve the others. The pointer into the list stays good because the lock is held until its
    // last use.
    Timer* due = nullptr;
    for (auto& timer : queue.timers) {
        if (timer.due > now || !MatchesWindow(timer.hwnd, options))
            continue;
        if (!due || timer.due < due->due)
            due = &timer;
    }
    if (!due)
        return false;
    out = MSG{due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), TickCount(), POINT{0, 0}};
    // One WM_TIMER however many periods have passed; the next one period on.
    if (options.remove)
        due->due = now + std::chrono::milliseconds(due->elapseMs);
    return true;
}

}  // namespace

FetchResult FetchMessage(Lock& lock, MSG& out, const FetchOptions& options)
{
    const auto queue = CurrentQueue(lock);
    bool idleDone = false;
    for (;;) {
        if (options.stop && options.stop())
            return FetchResult::Stopped;
        // Starting over tests the stop condition again, as the procedure just run may have closed
        // the dialog or menu that the loop serves.
        if (ServeIncoming(lock, *queue))
            continue;
        if (TakePosted(*queue, options, out)) {
            queue->lastMessageTime = out.time;
            return FetchResult::Message;
        }
        const InputStep input = TakeInput(lock, *queue, options, out);
        if (input == InputStep::Consumed)
            continue;
        if (input == InputStep::Taken) {
            queue->lastMessageTime = out.time;
            return FetchResult::Message;
        }
        // The lists must be empty altogether, so even a message that the filter rejects holds the
        // quit back.
        if (queue->quit && InRange(WM_QUIT, options) && queue->posted.empty() && queue->input.empty()) {
            out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue->quitCode), 0, TickCount(), POINT{0, 0}};
            if (options.remove)
                queue->quit = false;
            return FetchResult::Quit;
        }
        if (InRange(WM_PAINT, options)) {
            // Nothing is removed here, whatever the options say: WM_PAINT stands for the window's
            // state and comes again until the window is validated.
            if (HWND hwnd = NextWindowToPaint(*queue, options.window)) {
                out = MSG{hwnd, WM_PAINT, 0, 0, TickCount(), POINT{0, 0}};
                return FetchResult::Message;
            }
        }
        if (TakeTimer(*queue, options, out))
            return FetchResult::Message;
        if (!options.wait)
            return FetchResult::Empty;
        if (!idleDone) {
            // Once before blocking: the idle work may add messages.
            idleDone = true;
            RunIdleWork(lock);
            continue;
        }
        NoteWaiting(*queue);
        // Why the wait ended doesn't matter, since the loop tries every source again; a wake
        // without cause costs just one more round.
        if (const auto due = NextWake(*queue))
            queue->wake.wait_until(lock, *due);
        else
            queue->wake.wait(lock);
        queue->waiting = false;
        // Lets the idle work run again before the next wait, which the one-second wake relies on.
        idleDone = false;
    }
}

// Only looks: nothing is served or removed, and no window or message filter applies. All bits are
// gathered first and cut down to the wanted ones at the end.
DWORD QueueStatusLocked(Lock& lock, UINT flags)
{
    const auto queue = CurrentQueue(lock);
    DWORD status = 0;
    if (!queue->posted.empty())
        status |= QS_POSTMESSAGE;
    if (!queue->input.empty())
        status |= QS_KEY;
    if (!queue->incoming.empty())
        status |= QS_SENDMESSAGE;
    if (NextWindowToPaint(*queue, nullptr))
        status |= QS_PAINT;
    const auto now = Clock::now();
    if (std::any_of(queue->timers.begin(), queue->timers.end(), [&](const Timer& t) { return t.due <= now; }))
        status |= QS_TIMER;
    return status & flags;
}

}  // namespace nimbrel::user
