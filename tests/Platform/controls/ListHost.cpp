/*
 * Provides the parent window under which controls are tested, together with a record of what they
 * send it. The constructor hands the object's address to CreateWindowExW, Procedure keeps it in
 * the window's user data, and each measure, draw or notify message is then stored in the host's
 * vectors before it is answered. A test sets the public fields, adds controls, calls Settle to
 * dispatch waiting messages, and reads the vectors. The window holds a plain pointer to the
 * object, so the host must outlive its window.
 */
#include "ListHost.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "gdi/Surface.h"
#include "user/Compositor.h"

namespace nimbrel::test {

void RegisterControlClasses()
{
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES};
    // ASSERT_TRUE returns from this function alone, so it has to stay void, and the constructor
    // goes on after a failure.
    ASSERT_TRUE(InitCommonControlsEx(&init));
}

HICON MakeIcon(int size, COLORREF color)
{
    // COLORREF keeps red in its low byte, whereas the pixel wants it above green and blue:
    // RGB(0x11, 0x22, 0x33) becomes 0xFF112233.
    const std::uint32_t pixel = 0xFF000000u | (std::uint32_t(GetRValue(color)) << 16) |
        (std::uint32_t(GetGValue(color)) << 8) | GetBValue(color);
    std::vector<std::uint32_t> pixels(std::size_t(size) * size, 0);
    for (int y = 1; y < size - 1; ++y) {
        for (int x = 1; x < size - 1; ++x)
            pixels[std::size_t(y) * size + x] = pixel;
    }
    return gdi::CreateIconFromPixels(size, size, pixels.data());
}

ListHost::ListHost()
{
    RegisterControlClasses();
    // A second registration of the same class name would fail, so the static runs it once per
    // process and later hosts reuse the result.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = u"ListViewTestHost";
        return RegisterClassW(&windowClass) != 0;
    }();
    EXPECT_TRUE(registered);
    hwnd_ = CreateWindowExW(0, u"ListViewTestHost", u"Controls", WS_POPUP | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, this);
    EXPECT_NE(hwnd_, nullptr);
    SetForegroundWindow(hwnd_);
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = FW_BOLD;
    bold_ = CreateFontIndirectW(&font);
    font.lfWeight = FW_NORMAL;
    normal_ = CreateFontIndirectW(&font);
}

ListHost::~ListHost()
{
    // A test may have destroyed the window already. Destruction still sends messages to Procedure,
    // so it comes before the fonts and the icon, which the host owns, are released.
    if (IsWindow(hwnd_))
        DestroyWindow(hwnd_);
    DeleteObject(bold_);
    DeleteObject(normal_);
    if (icon)
        DestroyIcon(icon);
}

HWND ListHost::AddControl(LPCWSTR className, DWORD style, int id, RECT rect) const
{
    // For a child window the menu argument carries the control's id, which returns as CtlID and
    // idFrom.
    return CreateWindowExW(0, className, nullptr, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, hwnd_, reinterpret_cast<HMENU>(INT_PTR(id)), nullptr,
        nullptr);
}

void ListHost::Settle()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    EXPECT_TRUE(user::ComposeScreen());
}

std::vector<Notice> ListHost::NoticesOf(UINT code) const
{
    std::vector<Notice> found;
    for (const auto& notice : notices) {
        if (notice.code == code)
            found.push_back(notice);
    }
    return found;
}

void ListHost::DrawItem(const DRAWITEMSTRUCT& item) const
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    RECT row = item.rcItem;
    FillRect(item.hDC, &row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    int left = row.left + 4;
    if (icon) {
        DrawIconEx(item.hDC, left, row.top + 4, icon, 0, 0, 0, nullptr, DI_NORMAL);
        left += 36;
    }
    // A row without lines keeps its background and icon. The unsigned itemID also makes an index
    // of -1 fail this test.
    if (item.itemID >= lines.size())
        return;
    const auto& [first, second] = lines[item.itemID];
    const int middle = (row.top + row.bottom) / 2;
    RECT top{left, row.top, row.right - 4, middle};
    RECT bottom{left, middle, row.right - 4, row.bottom};
    HGDIOBJ previous = SelectObject(item.hDC, bold_);
    DrawTextW(item.hDC, first.c_str(), -1, &top, DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(item.hDC, normal_);
    DrawTextW(item.hDC, second.c_str(), -1, &bottom, DT_SINGLELINE | DT_TOP | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The device context belongs to the control, so it gets its own font back.
    SelectObject(item.hDC, previous);
}

LRESULT CALLBACK ListHost::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* host = reinterpret_cast<ListHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!host)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        host->measures.push_back({measure->CtlType, measure->CtlID});
        measure->itemHeight = host->itemHeight;
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // The structure is the sender's and lasts only for the message, hence the copy.
        host->draws.push_back({*item});
        host->DrawItem(*item);
        return TRUE;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        Notice notice{header->idFrom, header->code, -1, {}, 0, 0, {}, 0};
        // The code decides which structure lParam points to; other codes are read as NMLISTVIEW,
        // whose layout NM_CLICK shares.
        if (header->code == DTN_DATETIMECHANGE) {
            const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
            notice.time = change->st;
            notice.flags = change->dwFlags;
        } else {
            const auto* list = reinterpret_cast<const NMLISTVIEW*>(lParam);
            notice.item = list->iItem;
            notice.action = list->ptAction;
            notice.oldState = list->uOldState;
            notice.newState = list->uNewState;
        }
        host->notices.push_back(notice);
        return 0;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace nimbrel::test
