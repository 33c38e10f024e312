// The message functions of the API: taking, translating, dispatching,
// posting and sending messages.
#include <algorithm>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/ApiGuard.h"
#include "user/Keyboard.h"
#include "user/MessageDelivery.h"
#include "user/MessageRetrieval.h"
#include "user/RemoteWindows.h"
#include "user/ThreadQueue.h"
#include "user/Timers.h"
#include "user/Window.h"
#include "user/WindowTable.h"

using namespace nimbrel::user;

namespace {

// A window filter of GetMessageW / PeekMessageW must be a window of the
// calling thread (or null, or -1 for thread messages).
bool ValidFilter(Lock& lock, HWND window)
{
    // Null and -1 name no window, so they pass before the table is asked. MatchesWindow gives them
    // their meaning later.
    if (!window || window == reinterpret_cast<HWND>(-1))
        return true;
    const auto found = WindowTable::Get().Find(window, true);
    if (!found)
        return false;
    // A thread is known here by its queue: a window whose queue is another thread's belongs to
    // that thread, and its messages can't be taken from here.
    if (found->queue != CurrentQueue(lock)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return true;
}

// Runs the procedure for a WM_PAINT and compares two counters across the call. With paintCount at
// 4 before, a BeginPaint makes it 5 and the window's state is left as the procedure made it. If
// both counters still have their old values, the mark is cleared, or FetchMessage would hand out
// the same WM_PAINT again on the next round.
LRESULT DispatchPaint(Lock& lock, const std::shared_ptr<Window>& window, const MSG& message)
{
    // Both counters must be read before the call, because CallProcedure releases the lock and the
    // procedure changes the window's state meanwhile.
    const unsigned paintsBefore = window->paintCount;
    const unsigned invalidationsBefore = window->invalidations;
    const LRESULT result = CallProcedure(lock, window, message.message, message.wParam, message.lParam);
    // A procedure that neither painted nor validated would get WM_PAINT for
    // ever; its window counts as painted unless it asked for more.
    if (window->paintCount == paintsBefore && window->invalidations == invalidationsBefore)
        window->invalid = false;
    return result;
}

}  // namespace

// Blocks until something matches, since the options keep their defaults of removing and waiting.
// The result has three values: -1 for a bad argument, FALSE for WM_QUIT, TRUE for the rest. A
// caller that loops while the result is nonzero therefore keeps looping on -1.
BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    return Guarded<BOOL>(-1, [&]() -> BOOL {
        if (!message) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return -1;
        }
        Lock lock(UserMutex());
        if (!ValidFilter(lock, window))
            return -1;
        FetchOptions options;
        options.window = window;
        options.filterMin = filterMin;
        options.filterMax = filterMax;
        FetchMessage(lock, *message, options);
        // The message number is tested and not the FetchResult, so a WM_QUIT that was posted like
        // an ordinary message ends the caller's loop just as the quit flag does.
        return message->message == WM_QUIT ? FALSE : TRUE;
    });
}

// Never blocks for lack of messages, but even a peek serves the messages sent from other threads
// first, so window procedures can run inside this call.
BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!message) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock lock(UserMutex());
        if (!ValidFilter(lock, window))
            return FALSE;
        FetchOptions options;
        options.window = window;
        options.filterMin = filterMin;
        options.filterMax = filterMax;
        // Without PM_REMOVE a posted message or key stays in its queue, and the next call with the
        // same filter can return it again.
        options.remove = (removeFlags & PM_REMOVE) != 0;
        options.wait = false;
        // Compared with Empty alone, so the quit flag counts as a message found and the caller
        // sees its WM_QUIT.
        return FetchMessage(lock, *message, options) == FetchResult::Empty ? FALSE : TRUE;
    });
}

// Uses FetchMessage as a pure wait: with removal off, whatever ends the wait stays queued for the
// next GetMessageW or PeekMessageW, and the local copy is dropped.
BOOL WINAPI WaitMessage()
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Lock lock(UserMutex());
        FetchOptions options;
        options.remove = false;
        MSG message;
        FetchMessage(lock, message, options);
        return TRUE;
    });
}

DWORD WINAPI GetQueueStatus(UINT flags)
{
    return Guarded<DWORD>(0, [&]() -> DWORD {
        Lock lock(UserMutex());
        const DWORD status = QueueStatusLocked(lock, flags);
        // The same bits go into both halves: a status of 0x0008 is returned as 0x00080008.
        return (status << 16) | status;
    });
}

// TRUE means that the message was a key message, not that a character came of it: key releases and
// keys without a character also return TRUE and queue nothing.
BOOL WINAPI TranslateMessage(const MSG* message)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!message)
            return FALSE;
        const UINT kind = message->message;
        if (kind != WM_KEYDOWN && kind != WM_KEYUP && kind != WM_SYSKEYDOWN && kind != WM_SYSKEYUP)
            return FALSE;
        if (kind != WM_KEYDOWN && kind != WM_SYSKEYDOWN)
            return TRUE;
        // The high bit of the key state tells that the key is down; the low bit is a toggle state
        // and must not count.
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const char16_t character = CharacterOfKey(static_cast<UINT>(message->wParam), shift);
        if (!character)
            return TRUE;
        Lock lock(UserMutex());
        // The character comes next, before anything posted meanwhile.
        const auto queue = CurrentQueue(lock);
        // The character keeps the window, time and lParam of its key. No wake is needed, since the
        // queue belongs to the calling thread, which is running this code and finds the entry on
        // its next fetch.
        queue->posted.push_front(MSG{message->hwnd, static_cast<UINT>(kind == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR),
            character, message->lParam, message->time, message->pt});
        return TRUE;
    });
}

// Sends a fetched message to its procedure on the calling thread. Timer procedures are handled
// first, as such a message may have no window; after that a null window ends the call with 0.
// WM_PAINT takes its own path through DispatchPaint.
LRESULT WINAPI DispatchMessageW(const MSG* message)
{
    return Guarded<LRESULT>(0, [&]() -> LRESULT {
        if (!message) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        Lock lock(UserMutex());
        // TakeTimer puts the timer's procedure into lParam. A timer without one has 0 there and
        // goes on to the window procedure like other messages.
        if (message->message == WM_TIMER && message->lParam) {
            // Only a procedure given to SetTimer for this timer is called: a
            // posted WM_TIMER must not make the platform call any address.
            const auto proc = TimerProcedure(lock, message->hwnd, message->wParam);
            if (!proc || reinterpret_cast<LPARAM>(proc) != message->lParam)
                return 0;
            // The procedure runs with the lock released, so it can call functions that take the
            // lock.
            ScopedUnlock unlock(lock);
            proc(message->hwnd, WM_TIMER, message->wParam, TickCount());
            return 0;
        }
        if (!message->hwnd)
            return 0;
        const auto window = WindowTable::Get().Find(message->hwnd, true);
        if (!window)
            return 0;
        if (window->queue != CurrentQueue(lock)) {
            SetLastError(ERROR_MESSAGE_SYNC_ONLY);
            return 0;
        }
        if (message->message == WM_PAINT)
            return DispatchPaint(lock, window, *message);
        return CallProcedure(lock, window, message->message, message->wParam, message->lParam);
    });
}

BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        // Remote handles are sorted out before the lock is taken, so the mutex isn't held by this
        // function during the remote call.
        if (IsRemoteHandle(window))
            return PostToRemoteWindow(window, message, wParam, lParam) ? TRUE : FALSE;
        Lock lock(UserMutex());
        if (!window) {
            PostToQueueLocked(*CurrentQueue(lock), nullptr, message, wParam, lParam);
            return TRUE;
        }
        if (window == HWND_BROADCAST) {
            // PostLocked doesn't release the lock, so the list can be walked directly. A window
            // that fails doesn't stop the rest or change the result.
            for (HWND topLevel : WindowTable::Get().TopLevel())
                PostLocked(lock, topLevel, message, wParam, lParam);
            return TRUE;
        }
        return PostLocked(lock, window, message, wParam, lParam) ? TRUE : FALSE;
    });
}

BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Lock lock(UserMutex());
        const auto queue = FindQueue(threadId);
        // A queue may still be found after its thread has ended, so its alive flag is tested too.
        if (!queue || !queue->alive) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return FALSE;
        }
        PostToQueueLocked(*queue, nullptr, message, wParam, lParam);
        return TRUE;
    });
}

// Calls with 1 and then 2 before the next fetch give a single WM_QUIT whose wParam is 2.
void WINAPI PostQuitMessage(int exitCode)
{
    GuardedVoid([&] {
        // A flag, not a message: the quit comes after everything that is
        // already waiting, and a later call replaces the code.
        Lock lock(UserMutex());
        const auto queue = CurrentQueue(lock);
        queue->quit = true;
        queue->quitCode = exitCode;
        queue->Wake();
    });
}

LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Guarded<LRESULT>(0, [&]() -> LRESULT {
        if (IsRemoteHandle(window))
            return SendToRemoteWindow(window, message, wParam, lParam, nullptr);
        Lock lock(UserMutex());
        if (window == HWND_BROADCAST) {
            // The handles are copied because SendLocked releases the lock while procedures run,
            // and these may create or destroy windows. A handle that has died by its turn is just
            // skipped by the lookup.
            const std::vector<HWND> targets = WindowTable::Get().TopLevel();
            for (HWND topLevel : targets)
                SendLocked(lock, topLevel, message, wParam, lParam);
            return 0;
        }
        return SendLocked(lock, window, message, wParam, lParam);
    });
}

LRESULT WINAPI SendMessageTimeoutW(
    HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs, DWORD_PTR* result)
{
    (void)flags;
    return Guarded<LRESULT>(0, [&]() -> LRESULT {
        bool delivered = false;
        LRESULT answer = 0;
        // Fixed before the lock is taken, so time spent waiting for the mutex counts against the
        // timeout.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        if (IsRemoteHandle(window)) {
            answer = SendToRemoteWindow(window, message, wParam, lParam, &delivered, deadline);
        } else {
            Lock lock(UserMutex());
            answer = SendLocked(lock, window, message, wParam, lParam, &delivered, deadline);
        }
        // The answer alone can't tell a failure from a procedure that returned 0, hence the
        // separate flag. On failure *result is left untouched.
        if (!delivered)
            return 0;
        if (result)
            *result = static_cast<DWORD_PTR>(answer);
        return 1;
    });
}

BOOL WINAPI SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (IsRemoteHandle(window))
            return PostToRemoteWindow(window, message, wParam, lParam) ? TRUE : FALSE;
        Lock lock(UserMutex());
        return SendNotifyLocked(lock, window, message, wParam, lParam) ? TRUE : FALSE;
    });
}

BOOL WINAPI InSendMessage()
{
    Lock lock(UserMutex());
    // ServeIncoming raises this count around each entry it runs. A direct call on the window's own
    // thread doesn't raise it, so it isn't reported as a send.
    return CurrentQueue(lock)->servingSends > 0 ? TRUE : FALSE;
}

LONG WINAPI GetMessageTime()
{
    Lock lock(UserMutex());
    // FetchMessage sets this time for posted messages and keys; WM_PAINT, WM_TIMER and the quit
    // flag leave it as it was.
    return static_cast<LONG>(CurrentQueue(lock)->lastMessageTime);
}
