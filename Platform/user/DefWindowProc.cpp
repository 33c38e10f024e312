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
    // A null text clears the title.
    window->text = text ? std::u16string(text) : std::u16string();
    // Only a top-level window's text can appear in the screen's caption, so a child's text needs
    // no new frame.
    if (!window->IsChild())
        WindowsChanged(lock);
    return TRUE;
}

LRESULT GetText(HWND hwnd, WPARAM capacity, LPWSTR buffer)
{
    // A capacity of 0 has to be refused here, because capacity - 1 below would wrap to a huge
    // count.
    if (capacity == 0 || !buffer)
        return 0;
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window) {
        buffer[0] = 0;
        return 0;
    }
    // The capacity includes the terminator: "Hello" with capacity 4 is stored as "Hel" and 3 is
    // returned.
    const std::size_t count = std::min<std::size_t>(window->text.size(), capacity - 1);
    std::copy_n(window->text.data(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

// The length is without the terminator, so a buffer for WM_GETTEXT needs one character more.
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
    // Only the change from off to on invalidates the window; turning it on twice repaints nothing
    // extra.
    const bool wasOn = window->redraw;
    window->redraw = on;
    // What changed while drawing was off is shown at once.
    if (on && !wasOn) {
        InvalidateTreeLocked(*window, true);
        WindowsChanged(lock);
    }
    return 0;
}

// A focus already inside the window is kept. Otherwise the window takes it itself. ActivateWindow
// stores the active window before it sends WM_ACTIVATE, so SetFocusTo finds it active and does not
// activate it a second time.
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
    PAINTSTRUCT paint;
    // The empty pair validates the update region; without it WM_PAINT would keep coming for a
    // window that does not paint.
    if (BeginPaint(hwnd, &paint))
        EndPaint(hwnd, &paint);
    return 0;
}

// The class's background brush (a brush, or a system colour index + 1).
LRESULT EraseBackground(HWND hwnd, HDC dc)
{
    HBRUSH brush = nullptr;
    RECT client{};
    {
        // Brush and size are copied under the lock, and the drawing happens after its release.
        Lock lock(UserMutex());
        const auto window = WindowTable::Get().Find(hwnd);
        if (!window)
            return 0;
        brush = window->windowClass->background;
        client = RECT{0, 0, window->Width(), window->Height()};
    }
    // The result 0 tells the sender that the background was not erased.
    if (!brush || !dc)
        return 0;
    return FillRect(dc, &client, brush) ? 1 : 0;
}

// The colours a control draws with unless its parent chooses others.
LRESULT ControlColors(UINT message, HDC dc)
{
    // Edits and list boxes keep these starting values; the cases below change them for the other
    // controls.
    int text = COLOR_WINDOWTEXT;
    int background = COLOR_WINDOW;
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        text = COLOR_STATICTEXT;
        background = COLOR_STATIC;
        break;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORMSGBOX:
        background = COLOR_STATIC;
        break;
    case WM_CTLCOLORSCROLLBAR:
        background = COLOR_SCROLLBAR;
        break;
    default:
        break;
    }
    // Without a device context only the brush is returned.
    if (dc) {
        SetTextColor(dc, GetSysColor(text));
        SetBkColor(dc, GetSysColor(background));
    }
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

}  // namespace

LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Guarded<LRESULT>(0, [&]() -> LRESULT {
        switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            // An integer name is no pointer to text and must not be read as a string.
            if (create && create->lpszName && !IsIntegerName(create->lpszName))
                SetText(window, create->lpszName);
            // FALSE would make the creation of the window fail.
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
        case WM_ERASEBKGND:
            return EraseBackground(window, reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORSCROLLBAR:
            return ControlColors(message, reinterpret_cast<HDC>(wParam));
        case WM_QUERYENDSESSION:
            return TRUE;
        default:
            return 0;
        }
    });
}

LRESULT WINAPI CallWindowProcW(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The procedure is called directly on the calling thread, with no lock held here and no guard
    // around it.
    if (!previous)
        return 0;
    return previous(window, message, wParam, lParam);
}
