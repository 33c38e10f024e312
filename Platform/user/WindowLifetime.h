// Making and destroying windows.
#pragma once

#include <functional>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace nimbrel::user {

class Window;

// CreateWindowExW, with a chance to prepare the window (the dialog manager
// attaches its state) before its first message. Lock not held.
HWND CreateWindowPrepared(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param, const std::function<void(Window&)>& prepare);

}  // namespace nimbrel::user
