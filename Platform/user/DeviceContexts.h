// Device contexts of windows: on the surface of the window's top-level
// window at the window's client origin, clipped to the window and every
// parent, recording the texts drawn into the window's recorder.
#pragma once

#include "winuser.h"

namespace nimbrel::user {

// A context for the window's client area, or the part of it given (client
// coordinates). Null window: the screen. Lock not held.
HDC MakeWindowContext(HWND hwnd, const RECT* area);
// False for a context that MakeWindowContext did not make.
bool ReleaseWindowContext(HDC dc);

}  // namespace nimbrel::user
