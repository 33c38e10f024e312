// The list view's window class: the procedure that binds a ListView object
// to each window, and the description for automation.
#include <memory>

#include "controls/ListView.h"
#include "controls/ListViewDescription.h"
#include "kernel/Unicode.h"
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
            delete view;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        return view->ProcessMessage(message, wParam, lParam);
    });
}

bool IsListView(HWND window)
{
    WCHAR name[32] = {};
    if (!GetClassNameW(window, name, 32))
        return false;
    // Class names compare as the class table compares them (the kernel's
    // CompareStringW knows no invariant locale).
    return kernel::FoldCase(name) == kernel::FoldCase(WC_LISTVIEWW);
}

}  // namespace

bool RegisterListViewClass()
{
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, WC_LISTVIEWW, &existing))
        return true;
    WNDCLASSW info{};
    info.style = CS_GLOBALCLASS | CS_DBLCLKS;
    info.lpfnWndProc = ListViewProc;
    info.cbWndExtra = sizeof(ListView*);
    info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    info.lpszClassName = WC_LISTVIEWW;
    return RegisterClassW(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

std::optional<std::vector<ListViewItemDescription>> DescribeListView(HWND window)
{
    // The message carries a pointer, so only windows of this process are asked.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (!IsWindow(window) || process != GetCurrentProcessId() || !IsListView(window))
        return std::nullopt;
    std::vector<ListViewItemDescription> items;
    if (!SendMessageW(window, kDescribeListViewMessage, 0, reinterpret_cast<LPARAM>(&items)))
        return std::nullopt;
    return items;
}

}  // namespace nimbrel::controls
