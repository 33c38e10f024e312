/*
 * Creates a visible popup window, puts child controls in it and routes their messages to the
 * ControlHost object that owns the window. The window starts with a plain procedure and gets Proc
 * once its user data points at the object. From then on Proc stores control notifications in the
 * list that Count searches, and passes colour questions to the colors function if a test has set
 * one.
 */
#include "ControlHost.h"

#include <algorithm>

#include "user/Compositor.h"

namespace nimbrel::test {
namespace {

LPCWSTR HostClass()
{
    // A class name can be registered just once in a process, so the static lets later hosts reuse
    // it.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            return DefWindowProcW(hwnd, message, wParam, lParam);
        };
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = u"ControlsTestHost";
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    return u"ControlsTestHost";
}

}  // namespace

ControlHost::ControlHost()
{
    window_ = CreateWindowExW(0, HostClass(), u"Controls", WS_POPUP | WS_VISIBLE, 0, 20, 240, 274, nullptr, nullptr,
        nullptr, nullptr);
    // The pointer goes in before the procedure, so Proc finds its object from its first message
    // on.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlHost::Proc));
}

ControlHost::~ControlHost()
{
    // A test may have destroyed the window already.
    if (IsWindow(window_))
        DestroyWindow(window_);
}

HWND ControlHost::Add(LPCWSTR className, DWORD style, LPCWSTR text, int id, RECT rect)
{
    return CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        nullptr, nullptr);
}

int ControlHost::Count(int id, WORD code) const
{
    return static_cast<int>(std::count_if(notifications_.begin(), notifications_.end(),
        [&](const Notification& n) { return n.id == id && n.code == code; }));
}

void ControlHost::Settle()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Composed last, so that the screen includes what the messages above painted.
    user::ComposeScreen();
}

LRESULT CALLBACK ControlHost::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* host = reinterpret_cast<ControlHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!host)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // lParam is the control's handle; it is 0 for menus and accelerators, which are not recorded.
    if (message == WM_COMMAND && lParam) {
        host->notifications_.push_back(
            Notification{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC && host->colors)
        return host->colors(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace nimbrel::test
