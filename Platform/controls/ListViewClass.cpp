// The list view's window class: the procedure that binds a ListView object
// to each window.
#include <memory>

#include "controls/ControlClasses.h"
#include "controls/ControlState.h"
#include "controls/ListView.h"
#include "user/ApiGuard.h"

namespace nimbrel::controls {
namespace {

// The ListView object lives in the window's extra bytes from WM_NCCREATE
// to WM_NCDESTROY.
ListView* ViewOf(HWND hwnd)
{
    return reinterpret_cast<ListView*>(GetWindowLongPtrW(hwnd, 0));
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::Guarded<LRESULT>(0, [&]() -> LRESULT {
        if (message == WM_NCCREATE) {
            auto view = std::make_unique<ListView>(hwnd);
            SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(view.release()));
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        ListView* view = ViewOf(hwnd);
        if (!view)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(hwnd, 0, 0);
            ForgetDescription(hwnd);
            delete view;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        const LRESULT result = view->ProcessMessage(message, wParam, lParam);
        // The window may be gone: a notification's handler can destroy it.
        if (ViewOf(hwnd) == view)
            view->PublishIfChanged();
        return result;
    });
}

// Registered when the platform loads.
const ControlClass listViewClass(WC_LISTVIEWW, ListViewProc);

}  // namespace
}  // namespace nimbrel::controls
