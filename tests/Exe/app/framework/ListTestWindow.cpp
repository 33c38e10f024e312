/*
 * Hosts an owner-drawn list in a real window so that tests can drive it by messages and inspect
 * what it paints. The window's constructor registers the class, creates the window and then the
 * list in it; after that, size, draw, measure and notify messages are passed to the list. Rows are
 * kept beside the control, and a row's index there must equal its item index, since drawing looks
 * its texts up by item number. Settle runs the queued messages, so results are read after it.
 */
#include "ListTestWindow.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "gdi/Surface.h"
#include "user/Compositor.h"

namespace nimbrel::test {
namespace {

constexpr LPCWSTR ClassName = u"ListTestWindow";

void RegisterWindowClass()
{
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, ClassName, &existing))
        return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProcThunk;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = ClassName;
    ASSERT_NE(RegisterClassW(&windowClass), 0);
}

}  // namespace

TestList::TestList(const ListOptions& options)
{
    // These are set while the window's members are built, before CreateListControl runs in the
    // constructor body.
    SmallIcons = options.smallIcons;
    NoImageList = options.noImageList;
    StrikeOut = options.strikeOut;
    IconRight = options.iconRight;
}

HRESULT TestList::OnItemActivated(int index)
{
    activated.push_back(index);
    return S_OK;
}

HRESULT TestList::DrawItem(const DRAWITEMSTRUCT* request)
{
    const TestRow& row = rows.at(request->itemID);
    const HRESULT result = DrawTwoLineItem(request, row.first.c_str(), row.second.c_str(), icon, row.dimmed);
    // The message handler drops the result of drawing, so it is kept here for tests to read.
    drawResults.push_back(result);
    return result;
}

void TestList::Add(const TestRow& row)
{
    // The row is stored before the insertion because DrawItem finds it by item number.
    rows.push_back(row);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(rows.size()) - 1;
    item.pszText = const_cast<LPWSTR>(row.first.c_str());
    // Row 3 carries 103, so item data can be told from the index and from 0.
    item.lParam = 100 + item.iItem;
    EXPECT_EQ(ListView_InsertItem(ListWindow, &item), item.iItem);
}

ListTestWindow::ListTestWindow(const ListOptions& options) : list(options)
{
    RegisterWindowClass();
    const HWND window = CreateWindowExW(0, ClassName, u"Lists", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, this);
    EXPECT_EQ(window, Window);
    MakeFullScreen(window);
    SetForegroundWindow(window);
    created = list.CreateListControl(window, TestListId, 0);
    SetFocus(list.ListWindow);
}

ListTestWindow::~ListTestWindow()
{
    // This runs before the list member is destroyed, so messages sent during destruction still
    // find it.
    if (IsWindow(Window))
        DestroyWindow(Window);
}

LRESULT ListTestWindow::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT unhandled = DialogBase::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    handled = true;
    switch (message) {
    case WM_SIZE:
        // Sizes also arrive while the window is being created, before there is a list to lay out.
        if (list.ListWindow)
            LayoutControl(window, TestListId, LayoutMode::Fill);
        return 0;
    case WM_DRAWITEM:
        list.DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        list.MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_NOTIFY:
        list.HandleNotify(reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    default:
        // The base has already seen the message, so its own verdict and result are given back
        // unchanged.
        handled = baseHandled;
        return unhandled;
    }
}

void Settle()
{
    MSG message;
    // Paint messages come once the queue holds nothing else, so an empty queue means painting is
    // done too.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    EXPECT_TRUE(user::ComposeScreen());
}

HICON MakeTestIcon(int size, COLORREF color)
{
    // A COLORREF keeps red in its lowest byte, the pixel keeps it above green and blue: RGB(200,
    // 0, 0) becomes 0xFFC80000.
    const std::uint32_t pixel = 0xFF000000u | (std::uint32_t(GetRValue(color)) << 16) |
                                (std::uint32_t(GetGValue(color)) << 8) | GetBValue(color);
    std::vector<std::uint32_t> pixels(std::size_t(size) * size, pixel);
    return gdi::CreateIconFromPixels(size, size, pixels.data());
}

}  // namespace nimbrel::test
