#include "user/ScreenInput.h"

#include <atomic>

#include "display/Screen.h"
#include "user/Keyboard.h"
#include "windows.h"

namespace nimbrel::user {
namespace {

bool Contains(HWND window, POINT point)
{
    RECT rect{};
    return IsWindowVisible(window) && GetWindowRect(window, &rect) && PtInRect(&rect, point);
}

// The deepest visible window under a point inside `window`: children are
// searched from the top of the z-order down.
HWND DeepestAt(HWND window, POINT point)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (Contains(child, point))
            return DeepestAt(child, point);
    }
    return window;
}

struct PointSearch {
    POINT point;
    HWND found;
};

BOOL CALLBACK FindTopLevelAt(HWND window, LPARAM lParam)
{
    auto& search = *reinterpret_cast<PointSearch*>(lParam);
    if (!Contains(window, search.point))
        return TRUE;
    search.found = window;
    return FALSE;
}

// The window a tap at a screen point lands on; null when it lands on no
// window or on one that is disabled (as the owner of a modal dialog is).
HWND WindowAt(POINT point)
{
    PointSearch search{point, nullptr};
    EnumWindows(FindTopLevelAt, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return nullptr;
    const HWND window = DeepestAt(search.found, point);
    for (HWND w = window; w; w = GetParent(w)) {
        if (!IsWindowEnabled(w))
            return nullptr;
        if (w == search.found)
            break;
    }
    return window;
}

// The soft key a tap on the bar holds down until the tap ends, wherever it
// ends; 0 for none.
std::atomic<UINT> heldSoftKey{0};

// A tap on the soft-key bar presses the soft key whose half it lands on, as
// the phone's keys under the labels would.
bool TapSoftKey(POINT point, bool down)
{
    if (!down) {
        const UINT held = heldSoftKey.exchange(0);
        if (held != 0)
            InjectKey(held, false);
        return held != 0;
    }
    const RECT& bar = display::Layout().softKeys;
    if (!PtInRect(&bar, point))
        return false;
    const bool left = point.x < bar.left + (bar.right - bar.left) / 2;
    const UINT key = left ? VK_TSOFT1 : VK_TSOFT2;
    heldSoftKey = key;
    InjectKey(key, true);
    return true;
}

void Tap(POINT point, bool down)
{
    if (TapSoftKey(point, down))
        return;
    const HWND window = WindowAt(point);
    if (!window)
        return;
    POINT client = point;
    ScreenToClient(window, &client);
    PostMessageW(window, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0,
        MAKELPARAM(client.x, client.y));
}

BOOL CALLBACK FindFirstVisible(HWND window, LPARAM lParam)
{
    if (!IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = window;
    return FALSE;
}

// The program's main window: the root owner of the window in front (a
// dialog's main window), else the topmost visible top-level window.
HWND MainWindow()
{
    if (const HWND front = GetForegroundWindow())
        return GetAncestor(front, GA_ROOTOWNER);
    HWND first = nullptr;
    EnumWindows(FindFirstVisible, reinterpret_cast<LPARAM>(&first));
    return first;
}

void Close()
{
    if (const HWND main = MainWindow())
        PostMessageW(main, WM_CLOSE, 0, 0);
}

// The platform's windows take the screen's input as soon as the platform is
// loaded, before any backend can produce it.
[[maybe_unused]] const bool installed = [] {
    display::SetInputHandler(HandleScreenInput);
    return true;
}();

}  // namespace

void HandleScreenInput(const display::InputEvent& event)
{
    using Kind = display::InputEvent::Kind;
    switch (event.kind) {
    case Kind::KeyDown:
        InjectKey(event.virtualKey, true);
        return;
    case Kind::KeyUp:
        InjectKey(event.virtualKey, false);
        return;
    case Kind::Text:
        InjectText(event.text);
        return;
    case Kind::TapDown:
        Tap(event.point, true);
        return;
    case Kind::TapUp:
        Tap(event.point, false);
        return;
    case Kind::Close:
        Close();
        return;
    }
}

}  // namespace nimbrel::user
