/*
 * Brings messages and pieces of work to the thread that must run them. If that is the calling
 * thread, they run at once with the lock released; otherwise a shared SentMessage goes into the
 * target queue's incoming list and the target is woken. The target runs it in ServeIncoming,
 * stores the result, sets done and wakes the waiter, if there is one. Waiting senders serve their
 * own incoming list in WaitForReply, so two threads sending to each other don't deadlock. Posted
 * messages take the separate posted list and get no answer. Queue state is touched only with the
 * lock held.
 */
#include "user/MessageDelivery.h"

#include <algorithm>

#include "user/Window.h"
#include "user/WindowTable.h"

namespace nimbrel::user {

LRESULT CallProcedure(Lock& lock, const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Procedure and handle are read while the lock is held; once it is released, other code may
    // change the window.
    const WNDPROC proc = window->proc;
    const HWND hwnd = window->handle;
    if (!proc)
        return 0;
    ScopedUnlock unlock(lock);
    return proc(hwnd, message, wParam, lParam);
}

bool ServeIncoming(Lock& lock, ThreadQueue& queue)
{
    bool served = false;
    while (!queue.incoming.empty()) {
        const auto sent = queue.incoming.front();
        // Taken off before it runs: the procedure may fetch or send and so enter this function
        // again, and would otherwise run the same entry twice.
        queue.incoming.pop_front();
        served = true;
        ++queue.servingSends;
        LRESULT result = 0;
        if (sent->action) {
            const auto action = sent->action;
            ScopedUnlock unlock(lock);
            result = action();
        } else if (const auto window = WindowTable::Get().Find(sent->hwnd); window && window->queue.get() == &queue) {
            result = CallProcedure(lock, window, sent->message, sent->wParam, sent->lParam);
        } else {
            sent->failed = true;
        }
        --queue.servingSends;
        sent->result = result;
        sent->done = true;
        // Notifications and later work have no waiter, and their result is read by nobody here.
        if (sent->waiter)
            sent->waiter->Wake();
    }
    return served;
}

bool WaitForReply(Lock& lock, ThreadQueue& queue, const SentMessage& sent,
    std::optional<std::chrono::steady_clock::time_point> deadline)
{
    while (!sent.done) {
        // After serving, done is tested again before any wait: the lock was released meanwhile,
        // and the reply and its wake may already have come.
        if (ServeIncoming(lock, queue))
            continue;
        if (!deadline) {
            queue.wake.wait(lock);
            continue;
        }
        // A timeout gives up only if no incoming message is waiting; those are served first, so
        // the call can outlast its deadline by the time they take.
        if (queue.wake.wait_until(lock, *deadline) == std::cv_status::timeout && !sent.done && !queue.HasIncoming())
            return false;
    }
    return true;
}

namespace {

std::shared_ptr<SentMessage> Enqueue(ThreadQueue& target, std::shared_ptr<SentMessage> sent)
{
    target.incoming.push_back(sent);
    target.Wake();
    return sent;
}

}  // namespace

LRESULT SendLocked(Lock& lock, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* delivered,
    std::optional<std::chrono::steady_clock::time_point> deadline)
{
    if (delivered)
        *delivered = false;
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window)
        return 0;
    const auto self = CurrentQueue(lock);
    if (window->queue == self) {
        if (delivered)
            *delivered = true;
        return CallProcedure(lock, window, message, wParam, lParam);
    }
    const auto target = window->queue;
    if (!target->alive) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Shared ownership lets a receiver that has begun the message finish it and write its result
    // even after the sender has timed out and left.
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->waiter = self;
    Enqueue(*target, sent);
    if (!WaitForReply(lock, *self, *sent, deadline)) {
        // Not served in time: take it back if the receiver has not begun it.
        std::erase(target->incoming, sent);
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    if (sent->failed) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (delivered)
        *delivered = true;
    return sent->result;
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* delivered)
{
    Lock lock(UserMutex());
    return SendLocked(lock, hwnd, message, wParam, lParam, delivered);
}

// Only a window of the calling thread has its procedure run before the return. For other threads
// no waiter is set, and true means queued, not handled.
bool SendNotifyLocked(Lock& lock, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window)
        return false;
    if (window->queue == CurrentQueue(lock)) {
        CallProcedure(lock, window, message, wParam, lParam);
        return true;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    Enqueue(*window->queue, sent);
    return true;
}

void PostToQueueLocked(ThreadQueue& queue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The time is that of posting, not of retrieval, and GetMessageTime later reports it.
    queue.posted.push_back(MSG{hwnd, message, wParam, lParam, TickCount(), POINT{0, 0}});
    queue.Wake();
}

bool PostLocked(Lock& lock, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lock;
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window)
        return false;
    PostToQueueLocked(*window->queue, hwnd, message, wParam, lParam);
    return true;
}

LRESULT RunOnThread(Lock& lock, const std::shared_ptr<ThreadQueue>& target, std::function<LRESULT()> action,
    bool* delivered)
{
    if (delivered)
        *delivered = false;
    const auto self = CurrentQueue(lock);
    // Queueing to itself and waiting would be a detour, so the action runs right here, without the
    // lock as in ServeIncoming.
    if (target == self) {
        if (delivered)
            *delivered = true;
        ScopedUnlock unlock(lock);
        return action();
    }
    if (!target->alive)
        return 0;
    auto sent = std::make_shared<SentMessage>();
    sent->action = std::move(action);
    sent->waiter = self;
    Enqueue(*target, sent);
    WaitForReply(lock, *self, *sent);
    if (delivered)
        *delivered = !sent->failed;
    return sent->result;
}

void RunOnThreadLater(Lock& lock, const std::shared_ptr<ThreadQueue>& target, std::function<LRESULT()> action)
{
    (void)lock;
    if (!target->alive)
        return;
    auto sent = std::make_shared<SentMessage>();
    sent->action = std::move(action);
    Enqueue(*target, sent);
}

}  // namespace nimbrel::user
