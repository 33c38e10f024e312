// The update areas of windows: what must be painted again. A window's area
// is one rectangle in client coordinates covering every part invalidated
// since its last paint; WM_PAINT is generated for it when its thread has no
// other message and the window can be drawn. Every function needs the lock.
#pragma once

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace nimbrel::user {

class Window;
class ThreadQueue;

// Adds a client rectangle (the whole client area for null) to the update area.
void InvalidateLocked(Window& window, const RECT* rect, bool erase);
// The window and every window below it, each whole.
void InvalidateTreeLocked(Window& window, bool erase);
// The part of the parent (and the siblings) that a child covers or covered.
void InvalidateUnderLocked(const Window& window, const RECT& rectInParent);
// Removes a client rectangle (everything for null) from the update area.
void ValidateLocked(Window& window, const RECT* rect);

// The window and its parents are visible and drawing is on for all of them.
bool IsDrawable(const Window& window);

// The first window of the thread (parents before children, lower windows
// before the ones above them) that waits to be painted, or null.
HWND NextWindowToPaint(ThreadQueue& queue, HWND filter);

}  // namespace nimbrel::user
