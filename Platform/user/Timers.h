// Window timers: each timer belongs to the queue of its window's thread
// (thread timers to the calling thread) and produces WM_TIMER when it is due
// and the queue has nothing else; ids are per window.
#pragma once

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/UserLock.h"

namespace nimbrel::user {

// The procedure given to SetTimer for a live timer, or null.
TIMERPROC TimerProcedure(Lock& lock, HWND hwnd, UINT_PTR id);
// Stops the timers of a window that is destroyed.
void ForgetTimers(Lock& lock, HWND hwnd);

}  // namespace nimbrel::user
