// Showing, hiding, enabling, moving and sizing windows. Changes to a window
// of another thread run on that thread, as the platform does, so that the
// window's procedure always sees its messages on its own thread.
#pragma once

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace nimbrel::user {

// The window's new rectangle (parent's client coordinates, or the screen's)
// with WM_MOVE / WM_SIZE when they changed. Lock not held.
void PlaceWindow(HWND hwnd, const RECT& rect);

}  // namespace nimbrel::user
