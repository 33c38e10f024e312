// Delivering messages to window procedures: a direct call on the window's
// own thread; for a window of another thread, a SentMessage that the owner
// thread serves from whatever loop it is in while the sender waits, serving
// in turn the messages sent to its own windows.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/ThreadQueue.h"
#include "user/UserLock.h"

namespace nimbrel::user {

class Window;

// Calls the window's procedure on this thread with the lock released.
LRESULT CallProcedure(Lock& lock, const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam);

// SendMessageW for a window of this process. `delivered` tells whether the
// procedure ran (false for a bad handle or a thread that ended). With a
// deadline the wait ends there (false in *delivered, ERROR_TIMEOUT).
LRESULT SendLocked(Lock& lock, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* delivered = nullptr,
    std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
// The same, taking the lock itself.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* delivered = nullptr);

// Queues a message for a window of another thread without waiting.
bool SendNotifyLocked(Lock& lock, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Appends a posted message to the queue of the window's thread.
bool PostLocked(Lock& lock, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostToQueueLocked(ThreadQueue& queue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Runs work on the thread of `target` and returns its result; the caller
// waits as for a sent message. On the caller's own thread it runs at once.
LRESULT RunOnThread(Lock& lock, const std::shared_ptr<ThreadQueue>& target, std::function<LRESULT()> action,
    bool* delivered = nullptr);
// Runs work on the thread of `target` without waiting for it.
void RunOnThreadLater(Lock& lock, const std::shared_ptr<ThreadQueue>& target, std::function<LRESULT()> action);

// Serves the messages sent to the calling thread; true when there were any.
bool ServeIncoming(Lock& lock, ThreadQueue& queue);

// Waits until `sent` is done (or the deadline passes: false), serving the
// messages sent to this thread meanwhile.
bool WaitForReply(Lock& lock, ThreadQueue& queue, const SentMessage& sent,
    std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

}  // namespace nimbrel::user
