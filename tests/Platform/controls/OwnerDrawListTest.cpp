// The owner-drawn list as the program uses it: the parent measures the rows
// when the list first lays them out and again after WM_SETFONT, draws each
// visible row, shows a text on the empty list through a sub-classed
// WM_ERASEBKGND, and is told of keys and taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "windows.h"
#include "commctrl.h"

#include "ListHost.h"
#include "controls/ControlState.h"
#include "support/TempDevice.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

constexpr int listId = 650;
// The program's owner-drawn list: WS_CHILD | WS_VISIBLE | WS_VSCROLL |
// LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED |
// LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER.
constexpr DWORD programStyle = 0x5020C40D;

class OwnerDrawList : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.itemHeight = 40;
        list = CreateWindowExW(0, WC_LISTVIEWW, nullptr, programStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
            CW_USEDEFAULT, host.Window(), reinterpret_cast<HMENU>(INT_PTR(listId)), nullptr, nullptr);
        ASSERT_NE(list, nullptr);
        ListView_SetExtendedListViewStyleEx(list, 0x60, 0x60);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT;
        ASSERT_EQ(ListView_InsertColumn(list, 0, &column), 0);
        // As the parent lays the list out: the list fills 240 x 130.
        MoveWindow(list, 0, 0, 240, 130, TRUE);
        ListView_SetColumnWidth(list, 0, 240);
    }

    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            host.lines.emplace_back(u"Item " + std::u16string(1, char16_t(u'A' + i)), u"second line");
            LVITEMW item{};
            item.mask = LVIF_PARAM;
            item.iItem = i;
            item.lParam = 100 + i;
            ASSERT_EQ(ListView_InsertItem(list, &item), i);
        }
    }

    void Select(int index)
    {
        ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, index, FALSE);
    }

    std::vector<UINT> DrawnItems() const
    {
        std::vector<UINT> items;
        for (const auto& draw : host.draws)
            items.push_back(draw.item.itemID);
        return items;
    }

    TempDevice device;
    ListHost host;
    HWND list = nullptr;
};

TEST_F(OwnerDrawList, AsksForTheRowHeightWhenItFirstLaysOutAndAfterWmSetFont)
{
    // Neither creating nor filling the list lays its rows out.
    Fill(2);
    EXPECT_TRUE(host.measures.empty());

    ListHost::Settle();
    ASSERT_EQ(host.measures.size(), 1u);
    EXPECT_EQ(host.measures[0].ctlType, UINT(ODT_LISTVIEW));
    EXPECT_EQ(host.measures[0].ctlId, UINT(listId));
    RECT row{};
    ASSERT_TRUE(ListView_GetItemRect(list, 1, &row, LVIR_BOUNDS));
    EXPECT_EQ(row.top, 40);
    EXPECT_EQ(row.bottom, 80);
    EXPECT_EQ(host.measures.size(), 1u);

    host.itemHeight = 50;
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT)), TRUE);
    ListHost::Settle();
    EXPECT_EQ(host.measures.size(), 2u);
    ASSERT_TRUE(ListView_GetItemRect(list, 1, &row, LVIR_BOUNDS));
    EXPECT_EQ(row.top, 50);
}

TEST_F(OwnerDrawList, ParentDrawsEachVisibleRowWithItsState)
{
    Fill(5);
    Select(1);
    SetFocus(list);
    ListHost::Settle();
    // 130 pixels show rows 0 to 3 (row 3 partly); row 4 is not drawn.
    auto drawn = DrawnItems();
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    EXPECT_EQ(drawn, (std::vector<UINT>{0, 1, 2, 3}));
    for (const auto& draw : host.draws) {
        const DRAWITEMSTRUCT& item = draw.item;
        EXPECT_EQ(item.CtlType, UINT(ODT_LISTVIEW));
        EXPECT_EQ(item.CtlID, UINT(listId));
        EXPECT_EQ(item.itemAction, UINT(ODA_DRAWENTIRE));
        EXPECT_EQ(item.hwndItem, list);
        EXPECT_NE(item.hDC, nullptr);
        EXPECT_EQ(item.itemData, ULONG_PTR(100 + item.itemID));
        EXPECT_EQ(item.rcItem.top, LONG(item.itemID) * 40);
        EXPECT_EQ(item.rcItem.right, 240);
        const UINT expected = item.itemID == 1 ? UINT(ODS_SELECTED | ODS_FOCUS) : 0u;
        EXPECT_EQ(item.itemState, expected) << "row " << item.itemID;
    }
    const auto texts = user::DrawnTexts(list);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& t) { return t.text == u"Item B"; }));

    // With the focus elsewhere the selection still shows (LVS_SHOWSELALWAYS).
    SetFocus(host.Window());
    host.draws.clear();
    ListHost::Settle();
    const auto second = std::find_if(
        host.draws.begin(), host.draws.end(), [](const DrawRequest& d) { return d.item.itemID == 1; });
    ASSERT_NE(second, host.draws.end());
    EXPECT_EQ(second->item.itemState, UINT(ODS_SELECTED));

    // Automation reads the items; rows without a label by what they showed.
    controls::ControlDescription description;
    ASSERT_TRUE(controls::DescribeControl(list, description));
    EXPECT_EQ(description.kind, "listview");
    ASSERT_EQ(description.items.size(), 5u);
    EXPECT_EQ(description.items[1].text, u"Item B\nsecond line");
    EXPECT_TRUE(description.items[1].selected);
    EXPECT_FALSE(description.items[0].selected);
    EXPECT_EQ(description.items[4].text, u"");  // never shown
    EXPECT_EQ(description.selected, 1);
}

TEST_F(OwnerDrawList, DrawsNothingWhileRedrawingIsOff)
{
    ListHost::Settle();
    host.draws.clear();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    Fill(3);
    Select(0);
    ListHost::Settle();
    EXPECT_TRUE(host.draws.empty());
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ListHost::Settle();
    EXPECT_FALSE(host.draws.empty());
}

// The program sub-classes the list and draws its empty-list text on
// WM_ERASEBKGND while the list has no items.
WNDPROC previousProc = nullptr;

LRESULT CALLBACK EmptyTextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND && ListView_GetItemCount(hwnd) == 0) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT client{};
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        client.top += 10;
        DrawTextW(dc, u"No groups", -1, &client, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
        return 1;
    }
    return CallWindowProcW(previousProc, hwnd, message, wParam, lParam);
}

TEST_F(OwnerDrawList, EraseGoesThroughTheSubclassSoTheEmptyTextShows)
{
    previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EmptyTextProc)));
    InvalidateRect(list, nullptr, TRUE);
    ListHost::Settle();
    const auto shows = [&](const std::u16string& text) {
        const auto texts = user::DrawnTexts(list);
        return std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
    };
    EXPECT_TRUE(shows(u"No groups"));

    Fill(1);
    ListHost::Settle();
    EXPECT_FALSE(shows(u"No groups"));
    EXPECT_TRUE(shows(u"Item A"));

    ListView_DeleteAllItems(list);
    ListHost::Settle();
    EXPECT_TRUE(shows(u"No groups"));
    EXPECT_FALSE(shows(u"Item A"));
}

TEST_F(OwnerDrawList, UpAndDownMoveTheSelectionAndScrollActionReportsTheFocusedItem)
{
    Fill(6);
    Select(0);
    SetFocus(list);
    ListHost::Settle();
    host.notices.clear();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(user::PressKey(VK_DOWN));
    ListHost::Settle();
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 4);
    // Row 4 is shown whole: three rows fit into 130 pixels.
    EXPECT_EQ(ListView_GetTopIndex(list), 2);
    const auto changes = host.NoticesOf(LVN_ITEMCHANGED);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().item, 4);
    EXPECT_EQ(changes.back().newState, UINT(LVIS_SELECTED | LVIS_FOCUSED));

    ASSERT_TRUE(user::PressKey(VK_UP));
    ASSERT_TRUE(user::PressKey(VK_RETURN));
    ListHost::Settle();
    const auto returns = host.NoticesOf(NM_RETURN);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns[0].from, UINT_PTR(listId));
    EXPECT_EQ(returns[0].item, 3);
}

TEST_F(OwnerDrawList, ATapSelectsTheRowUnderItAndBelowTheLastItemHitsNothing)
{
    Fill(2);
    ListHost::Settle();
    SendMessageW(list, WM_LBUTTONDOWN, 1, MAKELPARAM(30, 55));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 1);
    auto clicks = host.NoticesOf(NM_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, 1);
    EXPECT_EQ(clicks[0].action.x, 30);
    EXPECT_EQ(clicks[0].action.y, 55);

    // Below the last row: nothing is hit, the selection goes, the focus stays.
    SendMessageW(list, WM_LBUTTONDOWN, 1, MAKELPARAM(30, 100));
    clicks = host.NoticesOf(NM_CLICK);
    ASSERT_EQ(clicks.size(), 2u);
    LVHITTESTINFO hit{};
    hit.pt = clicks[1].action;
    EXPECT_EQ(ListView_HitTest(list, &hit), -1);
    EXPECT_EQ(clicks[1].item, -1);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), -1);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 1);

    // The Action key now reports the focused item, which is not selected:
    // the program activates nothing then.
    ASSERT_TRUE(user::PressKey(VK_RETURN));
    ListHost::Settle();
    const auto returns = host.NoticesOf(NM_RETURN);
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns[0].item, 1);
    EXPECT_EQ(ListView_GetItemState(list, returns[0].item, LVIS_SELECTED), 0u);
}

}  // namespace
}  // namespace nimbrel::test
