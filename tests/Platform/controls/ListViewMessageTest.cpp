// The list view's messages: their results for good and bad arguments, the
// selection and focus rules, sorting, searching, rectangles and scrolling.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "windows.h"
#include "commctrl.h"

#include "ListHost.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

constexpr int listId = 650;
// Without a column header the first row starts at the top of the list, which the rectangle and
// scrolling tests rely on.
constexpr DWORD reportStyle = WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER;

// Returns the index the item really got, or -1 on failure, which can differ from the index asked
// for. The cast is there because LVITEMW also serves for reading text and so has a writable
// pointer; an insertion only reads it.
int Insert(HWND list, int index, const char16_t* text, LPARAM param)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text);
    item.lParam = param;
    return ListView_InsertItem(list, &item);
}

std::u16string TextOf(HWND list, int index)
{
    // The zeroed buffer makes a missing item read as an empty string. Labels longer than 63
    // characters would be cut.
    WCHAR buffer[64] = {};
    ListView_GetItemText(list, index, 0, buffer, 64);
    return buffer;
}

// A list of three items, "Alpha" (10), "Bravo" (20) and "Charlie" (30), in a
// 100-pixel-high list with one 200-pixel column: its rows, a line of the
// system font with a margin, are less than a third of its height.
class ListFixture {
public:
    explicit ListFixture(DWORD style = reportStyle)
    {
        list = host.AddControl(WC_LISTVIEWW, style, listId, RECT{0, 0, 200, 100});
        // The column goes in before the items because a report view shows its labels in columns.
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH;
        column.cx = 200;
        ListView_InsertColumn(list, 0, &column);
        Insert(list, 0, u"Alpha", 10);
        Insert(list, 1, u"Bravo", 20);
        Insert(list, 2, u"Charlie", 30);
        // Filling the list can itself send notifications, so they are dropped here and a test
        // finds only those it caused.
        host.notices.clear();
    }

    // Members are built in this order and destroyed in reverse, so the device exists before the
    // host's window and outlasts it. The list needs no cleanup of its own, being a child that goes
    // with the host.
    TempDevice device;
    ListHost host;
    HWND list = nullptr;
};

struct MessageCase {
    std::string name;
    // Runs one request on a fresh list and folds whatever it checks into a single number for
    // comparison with expected.
    std::function<LRESULT(HWND)> send;
    LRESULT expected;
};

class ListViewMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ListViewMessages, GiveThePlatformResult)
{
    // Each case gets its own list, so those that insert, delete or resize can't disturb the
    // others.
    ListFixture fixture;
    EXPECT_EQ(GetParam().send(fixture.list), GetParam().expected);
}

LRESULT Send(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(list, message, wParam, lParam);
}

// The search begins after start, so -1 covers the list from item 0. With LVFI_PARAM the text is
// ignored and param is compared instead.
LRESULT Find(HWND list, int start, UINT flags, const char16_t* text, LPARAM param = 0)
{
    LVFINDINFOW info{};
    info.flags = flags;
    info.psz = text;
    info.lParam = param;
    return ListView_FindItem(list, start, &info);
}

// Gives the number of characters copied, without the terminator, while capacity counts the
// terminator too.
LRESULT TextInto(HWND list, int index, LPWSTR buffer, int capacity)
{
    LVITEMW item{};
    item.pszText = buffer;
    item.cchTextMax = capacity;
    return Send(list, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
}

LRESULT HitAt(HWND list, int x, int y)
{
    LVHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    return ListView_HitTest(list, &hit);
}

RECT RowBounds(HWND list, int index)
{
    RECT rect{};
    ListView_GetItemRect(list, index, &rect, LVIR_BOUNDS);
    return rect;
}

// Sends the message directly because the ListView_SetItemState macro gives no result to check. An
// index of -1 addresses all items at once.
LRESULT StateOn(HWND list, int index, UINT state, UINT mask)
{
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    return Send(list, LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}

LRESULT RectOf(HWND list, int index, int part)
{
    RECT rect{};
    // The macro writes part into rect.left before sending, so the rectangle is input as well as
    // output, and an unknown part can be tested through it.
    return ListView_GetItemRect(list, index, &rect, part);
}

// Valid indexes run from 0 to 2, so 3 is the first bad one. FindAfterTheStart looks only at
// Charlie, since the search starts after item 1; with LVFI_WRAP it continues at Alpha and comes
// back to Bravo itself. DeleteAllOfAnEmptyList deletes twice, the second time with nothing left. A
// row's bottom is exclusive: bottom - 1 still hits the last item and bottom hits none.
INSTANTIATE_TEST_SUITE_P(Cases, ListViewMessages,
    ::testing::Values(
        MessageCase{"CountOfItems", [](HWND l) { return ListView_GetItemCount(l); }, 3},
        MessageCase{"InsertWithoutItem", [](HWND l) { return Send(l, LVM_INSERTITEMW, 0, 0); }, -1},
        MessageCase{"InsertAtNegativeIndex", [](HWND l) { return Insert(l, -1, u"x", 0); }, -1},
        MessageCase{"InsertPastTheEndAppends", [](HWND l) { return Insert(l, 99, u"x", 0); }, 3},
        MessageCase{"InsertNullTextIsEmpty",
            [](HWND l) { return LRESULT(Insert(l, 0, nullptr, 0) == 0 && TextOf(l, 0).empty()); }, 1},
        MessageCase{"InsertSubItem",
            [](HWND l) {
                LVITEMW item{};
                // An insertion creates whole items, so a subitem index other than 0 is refused.
                item.iSubItem = 1;
                return LRESULT(ListView_InsertItem(l, &item));
            },
            -1},
        MessageCase{"DeletePastTheEnd", [](HWND l) { return LRESULT(ListView_DeleteItem(l, 3)); }, FALSE},
        MessageCase{"DeleteNegative", [](HWND l) { return LRESULT(ListView_DeleteItem(l, -1)); }, FALSE},
        MessageCase{"DeleteAllOfAnEmptyList",
            [](HWND l) { return LRESULT(ListView_DeleteAllItems(l) && ListView_DeleteAllItems(l)); }, TRUE},
        MessageCase{"GetItemWithoutItem", [](HWND l) { return Send(l, LVM_GETITEMW, 0, 0); }, FALSE},
        MessageCase{"GetItemOutOfRange",
            [](HWND l) {
                LVITEMW item{};
                item.mask = LVIF_PARAM;
                item.iItem = 3;
                return LRESULT(ListView_GetItem(l, &item));
            },
            FALSE},
        MessageCase{"GetItemParam",
            [](HWND l) {
                LVITEMW item{};
                item.mask = LVIF_PARAM;
                item.iItem = 2;
                // A failed read gives -1, which can't be mistaken for Charlie's value of 30.
                return ListView_GetItem(l, &item) ? item.lParam : -1;
            },
            30},
        MessageCase{"SetItemOutOfRange",
            [](HWND l) {
                LVITEMW item{};
                // The mask stays 0, so no field is being set and the index alone causes the
                // failure.
                item.iItem = 5;
                return LRESULT(ListView_SetItem(l, &item));
            },
            FALSE},
        MessageCase{"TextIntoNullBuffer", [](HWND l) { return TextInto(l, 0, nullptr, 10); }, 0},
        MessageCase{"TextIntoZeroBuffer",
            [](HWND l) {
                WCHAR buffer[4] = {u'x', u'x', u'x', 0};
                // Adding 100 for a changed buffer lets one comparison with 0 cover both the count
                // and the untouched contents.
                return TextInto(l, 0, buffer, 0) + (buffer[0] == u'x' ? 0 : 100);
            },
            0},
        MessageCase{"TextCutToTheBuffer",
            [](HWND l) {
                WCHAR buffer[3] = {};
                // Room for three characters means two and the terminator, so "Alpha" becomes "Al"
                // and the count is 2. Any other text adds 100 and fails the case.
                return TextInto(l, 0, buffer, 3) + (std::u16string(buffer) == u"Al" ? 0 : 100);
            },
            2},
        MessageCase{"TextOutOfRange",
            [](HWND l) {
                WCHAR buffer[8] = {};
                return TextInto(l, 7, buffer, 8);
            },
            0},
        MessageCase{"SetTextWithoutItem", [](HWND l) { return Send(l, LVM_SETITEMTEXTW, 0, 0); }, FALSE},
        MessageCase{"StateWithoutItem", [](HWND l) { return Send(l, LVM_SETITEMSTATE, 0, 0); }, FALSE},
        MessageCase{"StateOutOfRange", [](HWND l) { return StateOn(l, 3, LVIS_SELECTED, LVIS_SELECTED); }, FALSE},
        MessageCase{"SelectEveryItemOfASingleSelectionList",
            [](HWND l) { return StateOn(l, -1, LVIS_SELECTED, LVIS_SELECTED); }, FALSE},
        MessageCase{"GetStateOutOfRange", [](HWND l) { return Send(l, LVM_GETITEMSTATE, 7, LVIS_SELECTED); }, 0},
        MessageCase{"NextFromPastTheEnd", [](HWND l) { return LRESULT(ListView_GetNextItem(l, 3, LVNI_ALL)); }, -1},
        MessageCase{"NextOfAll", [](HWND l) { return LRESULT(ListView_GetNextItem(l, -1, LVNI_ALL)); }, 0},
        MessageCase{"NextSelectedOfNone",
            [](HWND l) { return LRESULT(ListView_GetNextItem(l, -1, LVNI_SELECTED)); }, -1},
        MessageCase{"FindWithoutInfo", [](HWND l) { return Send(l, LVM_FINDITEMW, WPARAM(-1), 0); }, -1},
        MessageCase{"FindWholeLabelIgnoringCase",
            [](HWND l) { return Find(l, -1, LVFI_STRING, u"bravo"); }, 1},
        MessageCase{"FindPartOfALabel", [](HWND l) { return Find(l, -1, LVFI_STRING, u"Brav"); }, -1},
        MessageCase{"FindBeginning", [](HWND l) { return Find(l, -1, LVFI_PARTIAL | LVFI_STRING, u"Brav"); }, 1},
        MessageCase{"FindNullText", [](HWND l) { return Find(l, -1, LVFI_STRING, nullptr); }, -1},
        MessageCase{"FindAfterTheStart", [](HWND l) { return Find(l, 1, LVFI_STRING, u"Bravo"); }, -1},
        MessageCase{"FindWrapping", [](HWND l) { return Find(l, 1, LVFI_STRING | LVFI_WRAP, u"Bravo"); }, 1},
        MessageCase{"FindParam", [](HWND l) { return Find(l, -1, LVFI_PARAM, nullptr, 30); }, 2},
        MessageCase{"RectWithoutRect", [](HWND l) { return Send(l, LVM_GETITEMRECT, 0, 0); }, FALSE},
        MessageCase{"RectOutOfRange", [](HWND l) { return RectOf(l, 3, LVIR_BOUNDS); }, FALSE},
        MessageCase{"RectOfUnknownPart", [](HWND l) { return RectOf(l, 0, 9); }, FALSE},
        MessageCase{"HitWithoutInfo", [](HWND l) { return Send(l, LVM_HITTEST, 0, 0); }, -1},
        MessageCase{"HitOnTheSecondRow", [](HWND l) { return HitAt(l, 50, RowBounds(l, 1).top + 1); }, 1},
        MessageCase{"HitTheLastRowsBottom", [](HWND l) { return HitAt(l, 50, RowBounds(l, 2).bottom - 1); }, 2},
        MessageCase{"HitBelowTheLastItem", [](HWND l) { return HitAt(l, 50, RowBounds(l, 2).bottom); }, -1},
        MessageCase{"HitAboveTheList", [](HWND l) { return HitAt(l, 50, -1); }, -1},
        MessageCase{"EnsureVisibleOutOfRange", [](HWND l) { return LRESULT(ListView_EnsureVisible(l, 3, FALSE)); },
            FALSE},
        MessageCase{"WidthOfAMissingColumn", [](HWND l) { return LRESULT(ListView_GetColumnWidth(l, 4)); }, 0},
        MessageCase{"SetWidthOfAMissingColumn", [](HWND l) { return LRESULT(ListView_SetColumnWidth(l, 4, 10)); },
            FALSE},
        MessageCase{"AutosizeToTheWidestLabel",
            [](HWND l) {
                ListView_SetColumnWidth(l, 0, LVSCW_AUTOSIZE);
                const int width = ListView_GetColumnWidth(l, 0);
                // The exact width depends on the font, so only a range is checked. Being under 120
                // shows that the column shrank from 200, and being over 30 that it did not
                // collapse.
                return LRESULT(width > 30 && width < 120);
            },
            TRUE},
        MessageCase{"AutosizeTheLastColumnToTheListsWidth",
            [](HWND l) {
                // The column already starts at 200, so it is narrowed first; otherwise a call that
                // did nothing would pass too.
                ListView_SetColumnWidth(l, 0, 20);
                ListView_SetColumnWidth(l, 0, LVSCW_AUTOSIZE_USEHEADER);
                return LRESULT(ListView_GetColumnWidth(l, 0));
            },
            200},
        MessageCase{"InsertColumnWithoutInfo", [](HWND l) { return Send(l, LVM_INSERTCOLUMNW, 0, 0); }, -1},
        MessageCase{"SortWithoutComparison", [](HWND l) { return Send(l, LVM_SORTITEMS, 0, 0); }, FALSE},
        MessageCase{"UnknownImageListKind", [](HWND l) { return Send(l, LVM_SETIMAGELIST, 7, 1); }, 0},
        MessageCase{"RedrawBackwards", [](HWND l) { return LRESULT(ListView_RedrawItems(l, 2, 1)); }, FALSE}),
    NameOfCase());

// Inheriting the fixture gives each test a fresh three-item list and lets it use host and list
// directly.
class ListViewTest : public ::testing::Test, public ListFixture {
protected:
    // Reduces the recorded item changes to index and new state, in order of arrival, so that a
    // test can compare the whole sequence at once.
    std::vector<std::pair<int, UINT>> Changes() const
    {
        std::vector<std::pair<int, UINT>> changes;
        for (const auto& notice : host.NoticesOf(LVN_ITEMCHANGED))
            changes.emplace_back(notice.item, notice.newState);
        return changes;
    }
};

TEST_F(ListViewTest, OneItemIsSelectedAndFocusedAndEachChangeIsReported)
{
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Drops the notices of the first selection, leaving only those of the move from item 0 to item
    // 2.
    host.notices.clear();
    ListView_SetItemState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The old item reports first, with both bits lost in a single notice and so a new state of 0;
    // then the new item reports both bits gained.
    const std::vector<std::pair<int, UINT>> expected{{0, 0}, {2, LVIS_SELECTED | LVIS_FOCUSED}};
    EXPECT_EQ(Changes(), expected);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 2);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 2);
    EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
    EXPECT_EQ(ListView_GetItemState(list, 2, LVIS_SELECTED), UINT(LVIS_SELECTED));

    // Index -1 addresses every item: clearing the selection works, the
    // focus stays where it was.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), -1);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 2);
}

TEST_F(ListViewTest, EveryItemCanBeSelectedInAMultipleSelectionList)
{
    // The style is changed on a living list, so the test also requires the control to heed its
    // current style and not just the one it was created with.
    SetWindowLongW(list, GWL_STYLE, GetWindowLongW(list, GWL_STYLE) & ~LVS_SINGLESEL);
    EXPECT_TRUE(StateOn(list, -1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(ListView_GetSelectedCount(list), 3u);
    // The search leaves out its starting item: downwards from 0 it finds 1, and with LVNI_ABOVE
    // upwards from 2 it finds 1 as well.
    EXPECT_EQ(ListView_GetNextItem(list, 0, LVNI_SELECTED), 1);
    EXPECT_EQ(ListView_GetNextItem(list, 2, LVNI_SELECTED | LVNI_ABOVE), 1);
}

TEST_F(ListViewTest, ItemsKeepTheirValuesAndTexts)
{
    WCHAR text[] = u"Delta";
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = 1;
    item.pszText = text;
    item.iImage = 4;
    item.lParam = 99;
    ASSERT_TRUE(ListView_SetItem(list, &item));
    // Reading back through a separate structure and buffer shows that the values come from the
    // list and not from the caller's own memory.
    LVITEMW read{};
    WCHAR buffer[16] = {};
    read.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    read.iItem = 1;
    read.pszText = buffer;
    read.cchTextMax = 16;
    ASSERT_TRUE(ListView_GetItem(list, &read));
    EXPECT_EQ(std::u16string(buffer), u"Delta");
    EXPECT_EQ(read.iImage, 4);
    EXPECT_EQ(read.lParam, 99);
    ListView_SetItemText(list, 1, 0, const_cast<LPWSTR>(u"Echo"));
    EXPECT_EQ(TextOf(list, 1), u"Echo");
    // Deleting item 0 moves the later ones up, so the text set at index 1 is now found at 0. The
    // notice still carries the index the item had when it was deleted.
    ASSERT_TRUE(ListView_DeleteItem(list, 0));
    EXPECT_EQ(TextOf(list, 0), u"Echo");
    ASSERT_EQ(host.NoticesOf(LVN_DELETEITEM).size(), 1u);
    EXPECT_EQ(host.NoticesOf(LVN_DELETEITEM)[0].item, 0);
}

struct SortedCase {
    std::string name;
    DWORD sortStyle;
    std::vector<std::u16string> inserted;
    std::vector<int> indexes;  // LVM_INSERTITEM's results
    std::vector<std::u16string> order;
};

class SortedInsertion : public ::testing::TestWithParam<SortedCase> {};

TEST_P(SortedInsertion, PutsEachItemAtItsSortedIndex)
{
    TempDevice device;
    ListHost host;
    // The sort style is given at creation and the list starts empty, so this test doesn't use
    // ListFixture, whose items would shift the indexes.
    HWND list = host.AddControl(WC_LISTVIEWW, reportStyle | GetParam().sortStyle, listId, RECT{0, 0, 200, 100});
    std::vector<int> indexes;
    // Index 0 is asked for each time, so any other result comes from the sorting.
    for (const auto& text : GetParam().inserted)
        indexes.push_back(Insert(list, 0, text.c_str(), 0));
    EXPECT_EQ(indexes, GetParam().indexes);
    std::vector<std::u16string> order;
    for (int i = 0; i < ListView_GetItemCount(list); ++i)
        order.push_back(TextOf(list, i));
    EXPECT_EQ(order, GetParam().order);
}

// In the ascending case Delta goes to 0, alpha before it to 0, Charlie between them to 1, bravo
// after alpha to 1 and Echo to the end at 4. Case is ignored, so "work" equals "Work" and lands
// behind it at 2. Without a sort style each item is put in front, which reverses the order of
// insertion.
INSTANTIATE_TEST_SUITE_P(Styles, SortedInsertion,
    ::testing::Values(
        SortedCase{"Ascending", LVS_SORTASCENDING, {u"Delta", u"alpha", u"Charlie", u"bravo", u"Echo"},
            {0, 0, 1, 1, 4}, {u"alpha", u"bravo", u"Charlie", u"Delta", u"Echo"}},
        SortedCase{"EqualLabelsAfterEachOther", LVS_SORTASCENDING, {u"Work", u"Family", u"work"}, {0, 0, 2},
            {u"Family", u"Work", u"work"}},
        SortedCase{"Descending", LVS_SORTDESCENDING, {u"b", u"c", u"a"}, {0, 0, 2}, {u"c", u"b", u"a"}},
        SortedCase{"Unsorted", 0, {u"b", u"c", u"a"}, {0, 0, 0}, {u"a", u"c", u"b"}}),
    NameOfCase());

// Latest first, as the scheduled list sorts its messages by time.
int CALLBACK LaterFirst(LPARAM first, LPARAM second, LPARAM parameter)
{
    // The list must hand the caller's third argument to each comparison unchanged.
    EXPECT_EQ(parameter, 77);
    // A negative result puts first ahead, so larger values lead. Comparing instead of subtracting
    // avoids squeezing a wide LPARAM difference into an int.
    if (first > second)
        return -1;
    return first < second ? 1 : 0;
}

TEST_F(ListViewTest, SortsByTheCallersComparisonAndKeepsTheSelectionOnItsItem)
{
    // Alpha is selected at index 0 and has the smallest value, so after the sort the selection has
    // to be found at index 2.
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_TRUE(ListView_SortItems(list, LaterFirst, 77));
    EXPECT_EQ(TextOf(list, 0), u"Charlie");
    EXPECT_EQ(TextOf(list, 1), u"Bravo");
    EXPECT_EQ(TextOf(list, 2), u"Alpha");
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 2);
}

// A comparison that is no order at all still ends with every item kept.
int CALLBACK Contrary(LPARAM, LPARAM, LPARAM)
{
    // Claims for any pair that the first belongs after the second, even when the two are swapped,
    // so no arrangement can satisfy it.
    return 1;
}

TEST_F(ListViewTest, SurvivesAComparisonThatIsNoOrder)
{
    // The 40 new items take indexes 0 to 39 and push the original three behind them, 43 in all.
    // Only the count is checked afterwards, as no particular order can be expected.
    for (int i = 0; i < 40; ++i)
        Insert(list, i, u"x", i);
    ASSERT_TRUE(ListView_SortItems(list, Contrary, 0));
    EXPECT_EQ(ListView_GetItemCount(list), 43);
}

TEST_F(ListViewTest, RectanglesFollowTheColumnAndTheSmallIcons)
{
    HIMAGELIST images = ImageList_Create(24, 24, ILC_COLOR32 | ILC_MASK, 0, 0);
    // Setting an image list returns the previous one, which is null the first time.
    EXPECT_EQ(ListView_SetImageList(list, images, LVSIL_SMALL), nullptr);
    EXPECT_EQ(ListView_GetImageList(list, LVSIL_SMALL), images);
    ListView_SetColumnWidth(list, 0, 150);
    EXPECT_EQ(ListView_GetColumnWidth(list, 0), 150);
    RECT bounds{};
    RECT icon{};
    RECT label{};
    ASSERT_TRUE(ListView_GetItemRect(list, 1, &bounds, LVIR_BOUNDS));
    ASSERT_TRUE(ListView_GetItemRect(list, 1, &icon, LVIR_ICON));
    ASSERT_TRUE(ListView_GetItemRect(list, 1, &label, LVIR_LABEL));
    const int height = bounds.bottom - bounds.top;
    // The row must have room for the 24-pixel icon, though the font may make it taller. Item 1
    // lies one row below the top, so its top equals that height.
    EXPECT_GE(height, 24);
    EXPECT_EQ(bounds.top, height);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.right, 150);
    EXPECT_EQ(icon.left, 0);
    EXPECT_EQ(icon.right, 24);
    // The label begins where the icon ends and stops at the column's 150 pixels, not at the list's
    // 200.
    EXPECT_EQ(label.left, 24);
    EXPECT_EQ(label.right, 150);
    EXPECT_EQ(label.top, bounds.top);
    // The list destroys its image lists with itself.
    DestroyWindow(list);
    // The list owns its images because reportStyle leaves out LVS_SHAREIMAGELISTS, so by now the
    // handle is no longer valid and destroying it again fails.
    EXPECT_FALSE(ImageList_Destroy(images));
}

TEST(ListViewBorder, RowsLieInsideTheBorder)
{
    ListFixture fixture(reportStyle | WS_BORDER);
    RECT row{};
    ASSERT_TRUE(ListView_GetItemRect(fixture.list, 0, &row, LVIR_BOUNDS));
    // The border takes one pixel and the coordinates count it, so the first row starts at 1 and a
    // hit at y = 0 finds no item. The row's bottom is exclusive and already belongs to item 1.
    EXPECT_EQ(row.left, 1);
    EXPECT_EQ(row.top, 1);
    EXPECT_EQ(HitAt(fixture.list, 10, 0), -1);
    EXPECT_EQ(HitAt(fixture.list, 10, 1), 0);
    EXPECT_EQ(HitAt(fixture.list, 10, row.bottom), 1);
}

TEST_F(ListViewTest, ExtendedStylesChangeByMask)
{
    // 0x60 holds the two styles named in the next check. The call returns the styles from before
    // the change, here none.
    EXPECT_EQ(ListView_SetExtendedListViewStyleEx(list, 0x60, 0x60), 0u);
    EXPECT_EQ(ListView_GetExtendedListViewStyle(list), DWORD(LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE));
    // Only bits in the mask change: clearing LVS_EX_FULLROWSELECT turns 0x60 into 0x40 and leaves
    // the other style alone.
    EXPECT_EQ(ListView_SetExtendedListViewStyleEx(list, LVS_EX_FULLROWSELECT, 0), 0x60u);
    EXPECT_EQ(ListView_GetExtendedListViewStyle(list), DWORD(LVS_EX_ONECLICKACTIVATE));
    // The form without a mask replaces the whole set, so the one-click style disappears as well.
    EXPECT_EQ(ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES), DWORD(LVS_EX_ONECLICKACTIVATE));
    EXPECT_EQ(ListView_GetExtendedListViewStyle(list), DWORD(LVS_EX_GRIDLINES));
}

// Rows of a non-owner-drawn list get their height from the font; the
// scrolling below depends only on the count of rows that fit.
TEST_F(ListViewTest, ScrollsAnItemFullyIntoViewUnlessPartlyIsEnough)
{
    for (int i = 3; i < 10; ++i)
        Insert(list, i, u"More", i);
    RECT row{};
    ASSERT_TRUE(ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS));
    const int height = row.bottom - row.top;
    // Counts only rows that fit completely. With rows 17 pixels high, for example, that is 5, and
    // item 5 covers 85 to 102, cut off at 100.
    const int page = ListView_GetCountPerPage(list);
    EXPECT_EQ(page, 100 / height);
    const int partlyShown = page;  // its top is inside the list, its bottom is not
    // If the height divided 100 exactly, the item at index page would lie wholly outside and the
    // checks below would mean nothing.
    ASSERT_LT(partlyShown * height, 100);

    // TRUE accepts an item that is partly visible, so nothing moves; FALSE then scrolls by the
    // single row needed to show it whole.
    EXPECT_TRUE(ListView_EnsureVisible(list, partlyShown, TRUE));
    EXPECT_EQ(ListView_GetTopIndex(list), 0);
    EXPECT_TRUE(ListView_EnsureVisible(list, partlyShown, FALSE));
    EXPECT_EQ(ListView_GetTopIndex(list), 1);
    ASSERT_TRUE(ListView_GetItemRect(list, partlyShown, &row, LVIR_BOUNDS));
    EXPECT_LE(row.bottom, 100);
    // Hit testing has to take the scroll position into account: the topmost row is now item 1.
    EXPECT_EQ(HitAt(list, 10, 1), 1);

    EXPECT_TRUE(ListView_EnsureVisible(list, 9, FALSE));
    // The last of ten items sits at the bottom of the page, so with five rows to a page the top
    // index is 5.
    EXPECT_EQ(ListView_GetTopIndex(list), 10 - page);
    // Deleting rows never leaves the list scrolled past its end.
    for (int i = 0; i < 6; ++i)
        ListView_DeleteItem(list, 0);
    // Four items remain. If five rows fit, all are visible and the top is 0; if only three fit,
    // the furthest top is 1.
    EXPECT_EQ(ListView_GetTopIndex(list), std::max(0, 4 - page));
    EXPECT_TRUE(ListView_EnsureVisible(list, 0, FALSE));
    EXPECT_EQ(ListView_GetTopIndex(list), 0);
}

}  // namespace
}  // namespace nimbrel::test
