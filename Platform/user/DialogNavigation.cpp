// The dialog manager's keys on a phone: Up and Down move the focus between
// the dialog's WS_TABSTOP controls, the Action key goes to the focused
// control, Back cancels the dialog. A control that answers WM_GETDLGCODE
// with DLGC_WANTARROWS keeps Up and Down; one that wants all keys (or the
// message) keeps every key.
#include <algorithm>
#include <vector>

#include "winbase.h"
#include "winuser.h"

#include "user/ApiGuard.h"
#include "user/UserLock.h"
#include "user/Window.h"
#include "user/WindowTable.h"

using namespace nimbrel::user;

namespace {

// The controls the focus can move to, in z-order (the order they were made).
std::vector<HWND> TabStops(HWND dialog)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    std::vector<HWND> stops;
    const auto window = table.Find(dialog);
    if (!window)
        return stops;
    for (HWND hwnd : window->children) {
        const auto child = table.Find(hwnd);
        if (child && (child->style & WS_TABSTOP) && child->IsVisibleSelf() && child->IsEnabledSelf())
            stops.push_back(hwnd);
    }
    return stops;
}

// The dialog's direct child that holds (or is) the window.
HWND ControlHolding(HWND dialog, HWND hwnd)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    for (auto window = table.Find(hwnd); window; window = table.Parent(*window)) {
        if (window->parent == dialog && window->IsChild())
            return window->handle;
    }
    return nullptr;
}

void MoveFocus(HWND dialog, bool previous)
{
    const HWND next = GetNextDlgTabItem(dialog, ControlHolding(dialog, GetFocus()), previous);
    if (next)
        SetFocus(next);
}

}  // namespace

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    return Guarded<HWND>(nullptr, [&]() -> HWND {
        if (!IsWindow(dialog)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        const auto stops = TabStops(dialog);
        if (stops.empty())
            return nullptr;
        const auto at = control ? std::find(stops.begin(), stops.end(), control) : stops.end();
        if (at == stops.end()) {
            // From no control (or one that takes no focus) to the first or last.
            if (!control)
                return previous ? stops.back() : stops.front();
            // From a control that is not a stop: the next stop after it in z-order.
            std::vector<HWND> order;
            {
                Lock lock(UserMutex());
                if (const auto window = WindowTable::Get().Find(dialog))
                    order = window->children;
            }
            const auto position = std::find(order.begin(), order.end(), control);
            if (position == order.end())
                return previous ? stops.back() : stops.front();
            if (previous) {
                for (auto it = std::make_reverse_iterator(position); it != order.rend(); ++it) {
                    if (std::find(stops.begin(), stops.end(), *it) != stops.end())
                        return *it;
                }
                return stops.back();
            }
            for (auto it = position + 1; it != order.end(); ++it) {
                if (std::find(stops.begin(), stops.end(), *it) != stops.end())
                    return *it;
            }
            return stops.front();
        }
        const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(stops.size());
        const std::ptrdiff_t index = at - stops.begin();
        return stops[static_cast<std::size_t>((index + (previous ? count - 1 : 1)) % count)];
    });
}

BOOL WINAPI IsDialogMessageW(HWND dialog, LPMSG message)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!message || !dialog || !IsWindow(dialog))
            return FALSE;
        if (message->hwnd != dialog && !IsChild(dialog, message->hwnd))
            return FALSE;
        if (message->message == WM_KEYDOWN) {
            const LRESULT code =
                SendMessageW(message->hwnd, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message));
            const bool wantsAll = (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
            switch (wantsAll ? 0 : message->wParam) {
            case VK_UP:
            case VK_DOWN:
                if (code & DLGC_WANTARROWS)
                    break;
                MoveFocus(dialog, message->wParam == VK_UP);
                return TRUE;
            case VK_TAB:
                if (code & DLGC_WANTTAB)
                    break;
                MoveFocus(dialog, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
                return TRUE;
            case VK_ESCAPE:
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
                return TRUE;
            case VK_RETURN:
                // No control in focus: the Action key confirms the dialog.
                if (message->hwnd == dialog) {
                    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
                    return TRUE;
                }
                break;
            default:
                break;
            }
        }
        TranslateMessage(message);
        DispatchMessageW(message);
        return TRUE;
    });
}
