// The default handling of window messages.
#include <algorithm>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/WindowClass.h"
#include "user/Activation.h"
#include "user/ApiGuard.h"
#include "user/UpdateRegion.h"
#include "user/Window.h"
#include "user/WindowEvents.h"
#include "user/WindowTable.h"

using namespace nimbrel::user;

namespace {

LRESULT SetText(HWND hwnd, LPCWSTR text)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window)
        return FALSE;
    window->text = text ? std::u16string(text) : std::u16string();
    if (!window->IsChild())
        WindowsChanged(lock);
    return TRUE;
}

LRESULT GetText(HWND hwnd, WPARAM capacity, LPWSTR buffer)
{
    if (capacity == 0 || !buffer)
        return 0;
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window) {
        buffer[0] = 0;
        return 0;
    }
    const std::size_t count = std::min<std::size_t>(window->text.size(), capacity - 1);
    std::copy_n(window->text.data(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT TextLength(HWND hwnd)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd, true);
    return window ? static_cast<LRESULT>(window->text.size()) : 0;
}

LRESULT SetRedraw(HWND hwnd, bool on)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window)
        return 0;
    const bool wasOn = window->redraw;
    window->redraw = on;
    // What changed while drawing was off is shown at once.
    if (on && !wasOn) {
        InvalidateTreeLocked(*window, true);
        WindowsChanged(lock);
    }
    return 0;
}

LRESULT Activated(HWND hwnd, WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE)
        return 0;
    HWND focus = GetFocus();
    {
        Lock lock(UserMutex());
        if (focus && WindowTable::Get().IsDescendant(hwnd, focus))
            return 0;
    }
    SetFocusTo(hwnd);
    return 0;
}

LRESULT Paint(HWND hwnd)
{
    Lock lock(UserMutex());
    if (const auto window = WindowTable::Get().Find(hwnd))
        ValidateLocked(*window, nullptr);
    return 0;
}

}  // namespace

LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Guarded<LRESULT>(0, [&]() -> LRESULT {
        switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            if (create && create->lpszName && !IsIntegerName(create->lpszName))
                SetText(window, create->lpszName);
            return TRUE;
        }
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SETTEXT:
            return SetText(window, reinterpret_cast<LPCWSTR>(lParam));
        case WM_GETTEXT:
            return GetText(window, wParam, reinterpret_cast<LPWSTR>(lParam));
        case WM_GETTEXTLENGTH:
            return TextLength(window);
        case WM_SETREDRAW:
            return SetRedraw(window, wParam != 0);
        case WM_ACTIVATE:
            return Activated(window, wParam);
        case WM_PAINT:
            return Paint(window);
        case WM_QUERYENDSESSION:
            return TRUE;
        default:
            return 0;
        }
    });
}

LRESULT WINAPI CallWindowProcW(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!previous)
        return 0;
    return previous(window, message, wParam, lParam);
}
