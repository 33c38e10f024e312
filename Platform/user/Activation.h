// Activation and focus. Each thread has its own active top-level window and
// focus window; the process has one window in front (the foreground), whose
// thread takes the keys. All functions are called without the lock.
#pragma once

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace nimbrel::user {

// Makes a top-level window of the calling thread its active window (null:
// none), with WM_ACTIVATE to the old and the new one; returns the old one.
HWND ActivateWindow(HWND hwnd);
// SetFocus for the calling thread: activates the window's top-level window
// first, then WM_KILLFOCUS and WM_SETFOCUS; returns the old focus window.
HWND SetFocusTo(HWND hwnd);
// Activates another window when `leaving` (active, top-level) is hidden or
// destroyed: its owner when it can take it, else the window below it.
void ActivateOtherThan(HWND leaving);
// Moves the foreground to a top-level window of any thread of the process.
bool BringToForeground(HWND hwnd);

}  // namespace nimbrel::user
