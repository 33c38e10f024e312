// Taking the next message of the calling thread, in the platform's order:
// messages sent from other threads are served first, then come posted
// messages, keys, the quit message (only when nothing sent or posted
// waits), WM_PAINT for windows that wait to be painted, and WM_TIMER.
#pragma once

#include <functional>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/UserLock.h"

namespace nimbrel::user {

enum class FetchResult {
    Message,  // a message (which may be a posted WM_QUIT)
    Quit,     // the thread's quit flag
    Empty,    // nothing, and not waiting
    Stopped,  // the caller's stop condition became true
};

struct FetchOptions {
    HWND window = nullptr;  // null: all; (HWND)-1: thread messages only; else the window and its children
    UINT filterMin = 0;
    UINT filterMax = 0;
    bool remove = true;
    bool wait = true;
    // Checked (with the lock held) before every step and after every wake:
    // a modal loop ends when its dialog or menu is done.
    std::function<bool()> stop;
};

// Lock held; released while procedures and hooks run and while waiting.
FetchResult FetchMessage(Lock& lock, MSG& message, const FetchOptions& options);

// True when the thread has something to take (WaitMessage, GetQueueStatus).
DWORD QueueStatusLocked(Lock& lock, UINT flags);

}  // namespace nimbrel::user
