// The owner-drawn list at 96 DPI, in a window of the program's kind: the text
// of the empty list, the two lines of a row with their fonts, colours and
// ellipses, the icon on either side, the separator, the row height on both
// platform types, what taps and the Action key activate, and the selection
// operations.
#include "app/framework/OwnerDrawListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ListTestWindow.h"
#include "app/framework/PlatformType.h"
#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

// The match is on the whole text as drawn, so a line shortened with an ellipsis is not found by
// its full text.
std::optional<gdi::DrawnText> FindText(HWND window, const std::u16string& text)
{
    for (const auto& drawn : user::DrawnTexts(window)) {
        if (drawn.text == text)
            return drawn;
    }
    return std::nullopt;
}

// The part is LVIR_BOUNDS for the whole row or LVIR_LABEL for the label column. For an index
// without a row the expectation fails and the caller goes on with whatever the rectangle holds.
RECT ItemRect(HWND list, int index, int part)
{
    RECT rect{};
    EXPECT_TRUE(ListView_GetItemRect(list, index, &rect, part));
    return rect;
}

// Coordinates are relative to the client area; a point outside it gives CLR_INVALID, which equals
// no real colour.
COLORREF PixelOf(HWND window, int x, int y)
{
    const HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

class OwnerDrawListViewTest : public ::testing::Test {
protected:
    // Being a fixture member, the device outlives the windows, which are locals of the test
    // bodies.
    TempDevice device_;
};

TEST_F(OwnerDrawListViewTest, EmptyListShowsItsTextCentredBelowAGapUntilItHasItems)
{
    ListTestWindow window;
    ASSERT_EQ(window.created, S_OK);
    const HWND list = window.list.ListWindow;
    ASSERT_EQ(window.list.SetEmptyText(u"No groups yet"), S_OK);
    // The whole list is invalidated with erasing, so the next Settle is certain to paint the text
    // just set.
    InvalidateRect(list, nullptr, TRUE);
    Settle();

    const auto empty = FindText(list, u"No groups yet");
    ASSERT_TRUE(empty);
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(empty->rect.top, 10);
    // Both halvings round down, hence the tolerance of one pixel.
    EXPECT_NEAR((empty->rect.left + empty->rect.right) / 2, client.right / 2, 1);
    EXPECT_EQ(empty->fontWeight, 400);
    EXPECT_EQ(empty->color, GetSysColor(COLOR_WINDOWTEXT));
    // The far corner lies away from the text and shows that the rest of the list is filled with
    // the window colour.
    EXPECT_EQ(PixelOf(list, client.right - 2, client.bottom - 2), GetSysColor(COLOR_WINDOW));

    window.list.Add({u"Family", u"3 members"});
    Settle();
    // The first row must replace the text: had the list repainted just the new row, the old text
    // could remain.
    EXPECT_FALSE(FindText(list, u"No groups yet"));
    EXPECT_TRUE(FindText(list, u"Family"));
}

TEST_F(OwnerDrawListViewTest, LinesTooLongForTheRowEndInAnEllipsisAndNeverWrap)
{
    ListTestWindow window;
    ASSERT_EQ(window.created, S_OK);
    const HWND list = window.list.ListWindow;
    window.list.Add({u"A caption that is much too long for one row of the list",
        u"and a description that is longer still than the width of the screen"});
    Settle();

    const auto texts = user::DrawnTexts(list);
    // One drawn text per line; a third would mean that a line had been split.
    ASSERT_EQ(texts.size(), 2u);
    const RECT row = ItemRect(list, 0, LVIR_BOUNDS);
    const RECT label = ItemRect(list, 0, LVIR_LABEL);
    // The row's last pixel line belongs to the separator and is left out. In a row 41 pixels high
    // half is 20, so the first line ends 20 below the top and the second starts 20 above the
    // bottom, at 21.
    const int half = (row.bottom - 1 - row.top) / 2;
    const auto& first = texts[0];
    const auto& second = texts[1];
    for (const auto& line : texts) {
        EXPECT_TRUE(line.text.ends_with(u"...")) << "\"" << std::string(line.text.begin(), line.text.end()) << "\"";
        // The texts keep 5 pixels free at both ends of the label, even when shortened.
        EXPECT_LE(line.rect.right, label.right - 5);
        EXPECT_EQ(line.rect.left, label.left + 5);
    }
    EXPECT_EQ(first.fontWeight, 700);
    EXPECT_EQ(second.fontWeight, 400);
    // One line each: the first ends at the middle, the second starts there.
    EXPECT_EQ(first.rect.bottom, label.top + half);
    EXPECT_EQ(second.rect.top, label.bottom - half);
    // A wrapped description would be at least two font heights tall.
    EXPECT_EQ(second.rect.bottom - second.rect.top, second.fontHeight);
}

// The two colours are system colour indexes for GetSysColor, not colours themselves. The texts and
// the fill are checked against them on row 0.
struct StateCase {
    std::string name;
    bool selected;
    bool dimmed;
    int textColour;
    int fillColour;
};

// GoogleTest finds this through the type's namespace and prints the case by name; without it a
// failure would show the raw bytes.
void PrintTo(const StateCase& c, std::ostream* out)
{
    *out << c.name;
}

class RowStateTest : public OwnerDrawListViewTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(RowStateTest, ColoursAndFontsFollowTheSelectionAndTheDimming)
{
    const StateCase& c = GetParam();
    // With strikeOut set, a dimmed row is struck through whether selected or not, while its grey
    // text gives way to the highlight colours when it is selected.
    ListTestWindow window(ListOptions{.strikeOut = true});
    ASSERT_EQ(window.created, S_OK);
    const HWND list = window.list.ListWindow;
    window.list.Add({u"Family", u"3 members", c.dimmed});
    window.list.Add({u"Friends", u"5 members"});
    // In the unselected cases the selection goes to the other row, so row 0 is tested as
    // unselected in a list that does have a selection.
    if (c.selected)
        window.list.SelectItem(0);
    else
        window.list.SelectItem(1);
    Settle();

    for (const char16_t* line : {u"Family", u"3 members"}) {
        const auto drawn = FindText(list, line);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->color, GetSysColor(c.textColour));
        EXPECT_EQ(drawn->strikeOut, c.dimmed);
    }
    const RECT row = ItemRect(list, 0, LVIR_BOUNDS);
    // The probes sit near the right edge, clear of the short texts. The second is at bottom - 2,
    // the last line of the fill, as bottom - 1 is the separator.
    EXPECT_EQ(PixelOf(list, row.right - 2, row.top + 1), GetSysColor(c.fillColour));
    EXPECT_EQ(PixelOf(list, row.right - 2, row.bottom - 2), GetSysColor(c.fillColour));
    // The separator fills the one line left at the bottom, whatever the state.
    EXPECT_EQ(PixelOf(list, 0, row.bottom - 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelOf(list, row.right - 1, row.bottom - 1), GetSysColor(COLOR_BTNFACE));
}

INSTANTIATE_TEST_SUITE_P(States, RowStateTest,
    ::testing::Values(StateCase{"plain", false, false, COLOR_WINDOWTEXT, COLOR_WINDOW},
        StateCase{"dimmed", false, true, COLOR_GRAYTEXT, COLOR_WINDOW},
        StateCase{"selected", true, false, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT},
        StateCase{"selected and dimmed", true, true, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT}),
    NameOfCase());

// Without the strikeOut option dimming changes the colour alone: the caption stays bold and is not
// struck through.
TEST_F(OwnerDrawListViewTest, DimmedRowsOfAListWithoutStrikeOutKeepTheirFonts)
{
    ListTestWindow window;
    ASSERT_EQ(window.created, S_OK);
    window.list.Add({u"Family", u"3 members", true});
    Settle();
    const auto first = FindText(window.list.ListWindow, u"Family");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->strikeOut);
    EXPECT_EQ(first->fontWeight, 700);
    EXPECT_EQ(first->color, GetSysColor(COLOR_GRAYTEXT));
}

struct IconCase {
    std::string name;
    bool iconRight;
};

void PrintTo(const IconCase& c, std::ostream* out)
{
    *out << c.name;
}

class IconPlacementTest : public OwnerDrawListViewTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconPlacementTest, IconIsCentredInTheRowBesideTheTexts)
{
    ListTestWindow window(ListOptions{.iconRight = GetParam().iconRight});
    ASSERT_EQ(window.created, S_OK);
    const HWND list = window.list.ListWindow;
    const int size = window.list.IconSize();
    // The options leave smallIcons off, so the list must take the system's large icon size.
    ASSERT_EQ(size, GetSystemMetrics(SM_CXICON));
    const COLORREF red = RGB(200, 0, 0);
    window.list.icon = MakeTestIcon(size, red);
    window.list.Add({u"Family", u"3 members"});
    Settle();

    const RECT row = ItemRect(list, 0, LVIR_BOUNDS);
    const RECT label = ItemRect(list, 0, LVIR_LABEL);
    // The separator line is left out of the centring. With a row 45 pixels high and an icon of 32,
    // the top is (45 - 1 - 32) / 2 = 6 pixels below the row's.
    const int top = row.top + (row.bottom - 1 - row.top - size) / 2;
    // On the right the icon keeps the same 5 pixel margin as the texts; on the left it starts at
    // the very edge.
    const int left = GetParam().iconRight ? label.right - 5 - size : 0;
    // Two opposite corners are red and the pixels just outside are not, which pins down both
    // position and size. For the icon on the left, left - 1 is -1, outside the client area, so
    // that check passes by itself.
    EXPECT_EQ(PixelOf(list, left, top), red);
    EXPECT_EQ(PixelOf(list, left + size - 1, top + size - 1), red);
    EXPECT_NE(PixelOf(list, left - 1, top), red);
    EXPECT_NE(PixelOf(list, left + size, top), red);
    EXPECT_NE(PixelOf(list, left, top - 1), red);
    EXPECT_NE(PixelOf(list, left, top + size), red);

    const auto first = FindText(list, u"Family");
    ASSERT_TRUE(first);
    // With the icon on the right the text moves into the icon column, although the control still
    // reports the label as starting after it.
    EXPECT_EQ(first->rect.left, GetParam().iconRight ? 5 : label.left + 5);
    EXPECT_EQ(label.left, size) << "the icon column";
    DestroyIcon(window.list.icon);
}

INSTANTIATE_TEST_SUITE_P(Sides, IconPlacementTest,
    ::testing::Values(IconCase{"icon on the left", false}, IconCase{"icon on the right", true}), NameOfCase());

// The string is what the device reports, the type what GetPlatformType makes of it, and the
// spacing the extra pixels in a row's height.
struct MeasureCase {
    std::string name;
    const char* platformType;
    PlatformType expectedType;
    int spacing;
};

void PrintTo(const MeasureCase& c, std::ostream* out)
{
    *out << c.name;
}

class MeasureTest : public OwnerDrawListViewTest, public ::testing::WithParamInterface<MeasureCase> {};

// The height of one line of a font of that character height and weight.
int LineOf(HWND list, LONG height, LONG weight)
{
    LOGFONTW logFont{};
    // The system font supplies the face and other attributes; just the height and weight are
    // replaced.
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(logFont), &logFont);
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    const HFONT font = CreateFontIndirectW(&logFont);
    const HDC dc = GetDC(list);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // A font must not be deleted while it is selected, so the previous one goes back first.
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    DeleteObject(font);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

TEST_P(MeasureTest, RowsHoldTwoLinesTheSeparatorAndThePlatformsSpacing)
{
    const MeasureCase& c = GetParam();
    // The platform is set before the window exists, so the list is created and measured under it.
    device::SetConfig("platform.type", c.platformType);
    EXPECT_EQ(GetPlatformType(), c.expectedType);

    ListTestWindow window;
    ASSERT_EQ(window.created, S_OK);
    const HWND list = window.list.ListWindow;
    window.list.Add({u"Family", u"3 members"});
    Settle();

    // 17 and 16 pixels: 13 and 12 points at 96 DPI.
    const int expected = c.spacing + LineOf(list, 17, FW_BOLD) + LineOf(list, 16, FW_NORMAL) + 1;
    // The height is checked twice: as the control applied it to a real row, and as MeasureItem
    // answers when asked directly. If the fonts gave lines of 20 and 19 pixels, a spacing of 5
    // would make 45 and a spacing of 10 would make 50.
    const RECT row = ItemRect(list, 0, LVIR_BOUNDS);
    EXPECT_EQ(row.bottom - row.top, expected);

    MEASUREITEMSTRUCT request{};
    EXPECT_EQ(window.list.MeasureItem(&request), S_OK);
    EXPECT_EQ(request.itemHeight, UINT(expected));
    EXPECT_EQ(window.list.MeasureItem(nullptr), E_OUTOFMEMORY);
}

// The type name is matched with its letter case, so "Smartphone" is unknown. Unknown types get the
// smartphone's spacing of 5.
INSTANTIATE_TEST_SUITE_P(PlatformTypes, MeasureTest,
    ::testing::Values(MeasureCase{"smartphone", "SmartPhone", PlatformSmartphone, 5},
        MeasureCase{"pocket pc", "PocketPC", PlatformPocketPC, 10},
        MeasureCase{"another letter case", "Smartphone", PlatformUnknown, 5},
        MeasureCase{"no type", "", PlatformUnknown, 5}),
    NameOfCase());

// Row 0 is selected before each act, so an activation of row 1 must come from the act and not from
// the starting state.
enum class Act { TapRow1, TapBelowTheRows, ActionOnSelected, ActionOnFocusedOnly };

struct ActivationCase {
    std::string name;
    Act act;
    std::vector<int> activated;
};

void PrintTo(const ActivationCase& c, std::ostream* out)
{
    *out << c.name;
}

class ActivationTest : public OwnerDrawListViewTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, OnlyARowThatIsHitOrSelectedIsActivated)
{
    const ActivationCase& c = GetParam();
    ListTestWindow window;
    ASSERT_EQ(window.created, S_OK);
    const HWND list = window.list.ListWindow;
    window.list.Add({u"Family", u"3 members"});
    window.list.Add({u"Friends", u"5 members"});
    window.list.SelectItem(0);
    Settle();
    const RECT second = ItemRect(list, 1, LVIR_BOUNDS);
    const int rowHeight = second.bottom - second.top;

    switch (c.act) {
    case Act::TapRow1:
        SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(20, second.top + rowHeight / 2));
        break;
    case Act::TapBelowTheRows:
        // Five pixels below row 1, the last one, no row is hit. Nothing may be activated, not even
        // row 0, which is still selected.
        SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(20, second.bottom + 5));
        break;
    case Act::ActionOnSelected:
        window.list.SelectItem(1);
        // The key names no window and goes to the one with the focus, which the window's
        // constructor gave to the list.
        user::PressKey(VK_RETURN);
        break;
    case Act::ActionOnFocusedOnly:
        // The mask covers both states but the value has just the focus, so row 1 is focused
        // without being selected.
        ListView_SetItemState(list, 1, LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Row 0 must lose its selection too, or the Action key would have a selected row to
        // activate.
        ListView_SetItemState(list, 0, 0, LVIS_SELECTED | LVIS_FOCUSED);
        user::PressKey(VK_RETURN);
        break;
    }
    // Messages still waiting are handled before the record of activations is read.
    Settle();
    EXPECT_EQ(window.list.activated, c.activated);
}

INSTANTIATE_TEST_SUITE_P(Acts, ActivationTest,
    ::testing::Values(ActivationCase{"tap on a row", Act::TapRow1, {1}},
        ActivationCase{"tap below the last row", Act::TapBelowTheRows, {}},
        ActivationCase{"Action on the selected row", Act::ActionOnSelected, {1}},
        ActivationCase{"Action on a row that is focused but not selected", Act::ActionOnFocusedOnly, {}}),
    NameOfCase());

TEST_F(OwnerDrawListViewTest, NotificationsOtherThanTapsAndActionActivateNothing)
{
    ListTestWindow window;
    ASSERT_EQ(window.created, S_OK);
    window.list.Add({u"Family", u"3 members"});
    window.list.SelectItem(0);
    // The header is the first member of this structure, so a handler given its address can reach
    // the item number as well.
    NMITEMACTIVATE notice{};
    notice.hdr.hwndFrom = window.list.ListWindow;
    notice.hdr.idFrom = TestListId;
    notice.hdr.code = NM_DBLCLK;
    notice.iItem = 0;
    EXPECT_EQ(window.list.HandleNotify(&notice.hdr), E_FAIL);
    EXPECT_EQ(window.list.HandleNotify(nullptr), E_OUTOFMEMORY);
    // Just the code changes, so the refusal before was due to the code and not to the rest of the
    // notice.
    notice.hdr.code = NM_RETURN;
    EXPECT_EQ(window.list.HandleNotify(&notice.hdr), S_OK);
    // A single entry shows that the double click and the null notice left no activation behind.
    EXPECT_EQ(window.list.activated, std::vector<int>{0});
}

// For a command the menu lacks, GetMenuState returns all bits set, so this says true; a false
// answer therefore also proves that the item exists.
bool Grayed(HMENU menu, UINT id)
{
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

TEST_F(OwnerDrawListViewTest, SelectionOperations)
{
    ListTestWindow window;
    ASSERT_EQ(window.created, S_OK);
    const HWND list = window.list.ListWindow;
    // The labels run from "Contact A" for row 0 to "Contact L" for row 11, and each is unique, so
    // a label stands for one row.
    for (int i = 0; i < 12; ++i)
        window.list.Add({u"Contact " + std::u16string(1, char16_t(u'A' + i)), u"a member"});
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 506, u"Edit");
    AppendMenuW(menu, MF_STRING, 507, u"Delete");
    Settle();

    EXPECT_EQ(window.list.GetSelectedIndex(), -1);
    // Both commands were appended enabled, so their greying comes from this call finding no
    // selection.
    window.list.EnableForSelection(menu, {506, 507});
    EXPECT_TRUE(Grayed(menu, 506));
    EXPECT_TRUE(Grayed(menu, 507));

    // The last row is selected, focused and scrolled wholly into view.
    window.list.SelectItemByLabel(u"Contact L");
    Settle();
    EXPECT_EQ(window.list.GetSelectedIndex(), 11);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 11);
    RECT client{};
    GetClientRect(list, &client);
    // The rectangle is relative to the client area, so a row scrolled off would lie above 0 or
    // below its bottom.
    const RECT last = ItemRect(list, 11, LVIR_BOUNDS);
    EXPECT_GE(last.top, 0);
    EXPECT_LE(last.bottom, client.bottom);
    window.list.EnableForSelection(menu, {506, 507});
    EXPECT_FALSE(Grayed(menu, 506));
    EXPECT_FALSE(Grayed(menu, 507));

    // A label no row has selects -1, every row, which a single-selection
    // list refuses: the selection stays. No text changes nothing either.
    window.list.SelectItemByLabel(u"Contact Z");
    EXPECT_EQ(window.list.GetSelectedIndex(), 11);
    window.list.SelectItemByLabel(u"");
    window.list.SelectItemByLabel(nullptr);
    EXPECT_EQ(window.list.GetSelectedIndex(), 11);

    // Add stores 100 plus the index, giving 103 for row 3. Index 12 is one past the last row and
    // yields 0.
    EXPECT_EQ(window.list.GetItemData(3), 103);
    EXPECT_EQ(window.list.GetItemData(12), 0);
    DestroyMenu(menu);
}

// DrawTwoLineItem is called directly here, because the window's own drawing gives it a complete
// request. A missing argument returns E_OUTOFMEMORY; a row or list that does not exist returns
// E_FAIL.
TEST_F(OwnerDrawListViewTest, DrawingNeedsTheListAndBothTexts)
{
    ListTestWindow window;
    ASSERT_EQ(window.created, S_OK);
    window.list.Add({u"Family", u"3 members"});
    DRAWITEMSTRUCT request{};
    request.hwndItem = window.list.ListWindow;
    request.hDC = GetDC(window.list.ListWindow);
    EXPECT_EQ(window.list.DrawTwoLineItem(&request, u"Family", nullptr, nullptr, false), E_OUTOFMEMORY);
    EXPECT_EQ(window.list.DrawTwoLineItem(nullptr, u"Family", u"3 members", nullptr, false), E_OUTOFMEMORY);
    request.itemID = 5;  // no such row
    EXPECT_EQ(window.list.DrawTwoLineItem(&request, u"Family", u"3 members", nullptr, false), E_FAIL);
    ReleaseDC(window.list.ListWindow, request.hDC);

    // This list has no control, since CreateListControl was not called. Its row is pushed straight
    // into rows because Add would also insert it into the control.
    TestList detached(ListOptions{});
    detached.rows.push_back({u"Family", u"3 members"});
    // The item number is valid again, so the failure that follows comes from the missing control
    // and not from the row.
    request.itemID = 0;
    EXPECT_EQ(detached.DrawTwoLineItem(&request, u"Family", u"3 members", nullptr, false), E_FAIL);
    EXPECT_EQ(detached.AttachListControl(nullptr), E_FAIL);
}

}  // namespace
}  // namespace nimbrel::test
