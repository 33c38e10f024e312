// The list box's messages: results, entries and selection after each, and
// when the parent hears LBN_SELCHANGE.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "windows.h"

#include "ControlHost.h"
#include "controls/ControlState.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// The id the list is created with, and the one its notifications are counted under.
constexpr int kList = 655;

// Reads the list back through its own messages, as a program would, so the entries compared are
// what the control reports. An empty list gives an empty vector.
std::vector<std::u16string> Entries(HWND list)
{
    std::vector<std::u16string> entries;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // The length leaves out the terminator. LB_GETTEXT writes one too, and it lands on the
        // null that the string keeps after its last character.
        std::u16string text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), u'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        entries.push_back(text);
    }
    return entries;
}

LRESULT Add(HWND list, LPCWSTR text)
{
    return SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// An index of -1 is cast to the largest WPARAM, which the list takes as "append". Unlike Add, this
// keeps the given place even in a sorted list.
LRESULT Insert(HWND list, int index, LPCWSTR text)
{
    return SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
}

// The message chooses between a prefix and an exact search. The search begins with the entry after
// start, so -1 begins at the top; with "a", "b", "a" and a start of 2 it wraps around and finds
// index 0.
LRESULT Find(HWND list, UINT message, int start, LPCWSTR text)
{
    return SendMessageW(list, message, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
}

using Entry = std::u16string;

// One row: a list set up with entries and a selection, one act on it, and everything that can be
// seen afterwards.
struct ListCase {
    std::string name;
    DWORD style;
    std::vector<Entry> entries;  // added in order
    int selection;               // selected before the act, -1 for none
    // Its return value is what gets compared with result, so an act can send several messages and
    // fold their answers into one number.
    std::function<LRESULT(HWND)> act;
    LRESULT result;
    std::vector<Entry> expected;
    // LB_ERR when nothing is selected, as LB_GETCURSEL answers.
    int expectedSelection;
    int selectionChanges;        // LBN_SELCHANGE from the act
};

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each row gets a new device and host. The device is declared first, so it is built before the
// host and destroyed after it.
class ListBoxMessages : public ::testing::TestWithParam<ListCase> {
protected:
    TempDevice device_;
    ControlHost host_;
};

// The result, the entries, the selection and the notifications are all checked with EXPECT, so one
// failing row shows every difference at once.
TEST_P(ListBoxMessages, KeepEntriesAndSelectionAsThePlatformDoes)
{
    const ListCase& c = GetParam();
    const HWND list = host_.Add(WC_LISTBOXW, c.style | WS_TABSTOP, u"", kList, RECT{8, 8, 200, 120});
    ASSERT_TRUE(list);
    for (const Entry& entry : c.entries)
        Add(list, entry.c_str());
    // A selection of -1 clears it, so a row without a selection takes the same path as the others.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(c.selection), 0);
    // Forgets what the parent heard during the setup, so that the count below covers the act
    // alone.
    host_.ClearNotifications();

    EXPECT_EQ(c.act(list), c.result);
    EXPECT_EQ(Entries(list), c.expected);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), c.expectedSelection);
    EXPECT_EQ(host_.Count(kList, LBN_SELCHANGE), c.selectionChanges);
}

// Has to stay above the table. Both are built at start-up in the order they are written, and the
// rows copy this list.
const std::vector<Entry> kThree{u"Alpha", u"Bravo", u"Charlie"};

// Take the row that adds before the selection: "b" and "c" with "b" selected at 0. The sorted list
// puts "a" at 0, which is the result, and "b" moves to 1, so the expected selection is 1 although
// no one selected anything. That move is not announced either, so the count stays 0.
const ListCase kListCases[] = {
    {"adding appends and answers the index", 0, {u"b"}, -1, [](HWND l) { return Add(l, u"a"); }, 1, {u"b", u"a"},
        LB_ERR, 0},
    {"a sorted list adds in order", LBS_SORT, {u"delta", u"Bravo"}, -1, [](HWND l) { return Add(l, u"charlie"); }, 1,
        {u"Bravo", u"charlie", u"delta"}, LB_ERR, 0},
    {"adding before the selection keeps the selected entry", LBS_SORT, {u"b", u"c"}, 0,
        [](HWND l) { return Add(l, u"a"); }, 0, {u"a", u"b", u"c"}, 1, 0},
    {"a null text is refused", 0, {u"a"}, 0, [](HWND l) { return Add(l, nullptr); }, LB_ERR, {u"a"}, 0, 0},
    {"inserting at -1 appends", 0, kThree, -1, [](HWND l) { return Insert(l, -1, u"Delta"); }, 3,
        {u"Alpha", u"Bravo", u"Charlie", u"Delta"}, LB_ERR, 0},
    {"inserting at the count appends", 0, kThree, -1, [](HWND l) { return Insert(l, 3, u"Delta"); }, 3,
        {u"Alpha", u"Bravo", u"Charlie", u"Delta"}, LB_ERR, 0},
    {"inserting past the count is refused", 0, kThree, -1, [](HWND l) { return Insert(l, 4, u"Delta"); }, LB_ERR,
        kThree, LB_ERR, 0},
    {"inserting a null text is refused", 0, kThree, -1, [](HWND l) { return Insert(l, 0, nullptr); }, LB_ERR, kThree,
        LB_ERR, 0},
    {"inserting in a sorted list keeps the place", LBS_SORT, {u"b"}, -1, [](HWND l) { return Insert(l, 1, u"a"); },
        1, {u"b", u"a"}, LB_ERR, 0},
    {"inserting before the selection moves it along", 0, kThree, 1, [](HWND l) { return Insert(l, 0, u"Zero"); }, 0,
        {u"Zero", u"Alpha", u"Bravo", u"Charlie"}, 2, 0},
    {"deleting answers the entries left", 0, kThree, -1, [](HWND l) { return SendMessageW(l, LB_DELETESTRING, 0, 0); },
        2, {u"Bravo", u"Charlie"}, LB_ERR, 0},
    {"deleting the selected entry clears the selection", 0, kThree, 1,
        [](HWND l) { return SendMessageW(l, LB_DELETESTRING, 1, 0); }, 2, {u"Alpha", u"Charlie"}, LB_ERR, 0},
    {"deleting before the selection keeps the selected entry", 0, kThree, 2,
        [](HWND l) { return SendMessageW(l, LB_DELETESTRING, 0, 0); }, 2, {u"Bravo", u"Charlie"}, 1, 0},
    {"deleting past the end is refused", 0, kThree, 0, [](HWND l) { return SendMessageW(l, LB_DELETESTRING, 3, 0); },
        LB_ERR, kThree, 0, 0},
    {"deleting at -1 is refused", 0, kThree, 0,
        [](HWND l) { return SendMessageW(l, LB_DELETESTRING, static_cast<WPARAM>(-1), 0); }, LB_ERR, kThree, 0, 0},
    {"resetting empties the list", 0, kThree, 1, [](HWND l) { return SendMessageW(l, LB_RESETCONTENT, 0, 0); }, 0, {},
        LB_ERR, 0},
    {"selecting answers the index", 0, kThree, -1, [](HWND l) { return SendMessageW(l, LB_SETCURSEL, 2, 0); }, 2,
        kThree, 2, 0},
    {"selecting past the end is refused and keeps the selection", 0, kThree, 1,
        [](HWND l) { return SendMessageW(l, LB_SETCURSEL, 3, 0); }, LB_ERR, kThree, 1, 0},
    {"selecting -1 clears the selection and answers LB_ERR", 0, kThree, 1,
        [](HWND l) { return SendMessageW(l, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); }, LB_ERR, kThree, LB_ERR, 0},
    {"selecting in an empty list is refused", 0, {}, -1, [](HWND l) { return SendMessageW(l, LB_SETCURSEL, 0, 0); },
        LB_ERR, {}, LB_ERR, 0},
    {"the text past the end is refused", 0, kThree, -1,
        [](HWND l) {
            // The text is there to be overwritten by mistake: a refused read must leave the buffer
            // as it was.
            WCHAR text[16] = u"untouched";
            const LRESULT result = SendMessageW(l, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text));
            // If the buffer was touched, the answer becomes -100. That differs from LB_ERR, so the
            // row fails even when the list returned the right code.
            return std::u16string(text) == u"untouched" ? result : LRESULT(-100);
        },
        LB_ERR, kThree, LB_ERR, 0},
    {"the text into a null buffer is refused", 0, kThree, -1,
        [](HWND l) { return SendMessageW(l, LB_GETTEXT, 0, 0); }, LB_ERR, kThree, LB_ERR, 0},
    {"the text answers its length", 0, kThree, -1,
        [](HWND l) {
            // "Charlie" has 7 characters, and the answer leaves out the terminator that is written
            // after them.
            WCHAR text[16] = {};
            return SendMessageW(l, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text));
        },
        7, kThree, LB_ERR, 0},
    {"the length past the end is refused", 0, kThree, -1,
        [](HWND l) { return SendMessageW(l, LB_GETTEXTLEN, static_cast<WPARAM>(-1), 0); }, LB_ERR, kThree, LB_ERR,
        0},
    {"an entry keeps its value", 0, kThree, -1,
        [](HWND l) {
            SendMessageW(l, LB_SETITEMDATA, 1, 0x1234);
            return SendMessageW(l, LB_GETITEMDATA, 1, 0);
        },
        0x1234, kThree, LB_ERR, 0},
    {"a value at -1 goes to every entry", 0, kThree, -1,
        [](HWND l) {
            // The two ends of the list stand for the whole: 7 from the first entry and 7 from the
            // last make 14. Had one of them failed, its LB_ERR would have spoiled the sum.
            SendMessageW(l, LB_SETITEMDATA, static_cast<WPARAM>(-1), 7);
            return SendMessageW(l, LB_GETITEMDATA, 0, 0) + SendMessageW(l, LB_GETITEMDATA, 2, 0);
        },
        14, kThree, LB_ERR, 0},
    {"a value past the end is refused", 0, kThree, -1, [](HWND l) { return SendMessageW(l, LB_SETITEMDATA, 5, 1); },
        LB_ERR, kThree, LB_ERR, 0},
    {"the value past the end is LB_ERR", 0, kThree, -1, [](HWND l) { return SendMessageW(l, LB_GETITEMDATA, 5, 0); },
        LB_ERR, kThree, LB_ERR, 0},
    {"the exact text is found whatever its case", 0, kThree, -1,
        [](HWND l) { return Find(l, LB_FINDSTRINGEXACT, -1, u"bravo"); }, 1, kThree, LB_ERR, 0},
    {"a prefix is not an exact text", 0, kThree, -1, [](HWND l) { return Find(l, LB_FINDSTRINGEXACT, -1, u"Bra"); },
        LB_ERR, kThree, LB_ERR, 0},
    {"a prefix is found", 0, kThree, -1, [](HWND l) { return Find(l, LB_FINDSTRING, -1, u"cha"); }, 2, kThree, LB_ERR,
        0},
    {"the search starts after the start and wraps around", 0, {u"a", u"b", u"a"}, -1,
        [](HWND l) { return Find(l, LB_FINDSTRINGEXACT, 2, u"a"); }, 0, {u"a", u"b", u"a"}, LB_ERR, 0},
    {"a null text is not found", 0, kThree, -1, [](HWND l) { return Find(l, LB_FINDSTRINGEXACT, -1, nullptr); },
        LB_ERR, kThree, LB_ERR, 0},
    {"Down moves the selection and tells the parent", LBS_NOTIFY, kThree, 0,
        [](HWND l) { return SendMessageW(l, WM_KEYDOWN, VK_DOWN, 1); }, 0, kThree, 1, 1},
    {"Down at the end leaves the selection", LBS_NOTIFY, kThree, 2,
        [](HWND l) { return SendMessageW(l, WM_KEYDOWN, VK_DOWN, 1); }, 0, kThree, 2, 0},
    {"without LBS_NOTIFY the parent hears nothing", 0, kThree, 0,
        [](HWND l) { return SendMessageW(l, WM_KEYDOWN, VK_DOWN, 1); }, 0, kThree, 1, 0},
    {"the program's selection is not announced", LBS_NOTIFY, kThree, 0,
        [](HWND l) { return SendMessageW(l, LB_SETCURSEL, 2, 0); }, 2, kThree, 2, 0},
};

INSTANTIATE_TEST_SUITE_P(ListBox, ListBoxMessages, ::testing::ValuesIn(kListCases), NameOfCase());

// In a dialog, an arrow key that a control does not want moves the focus. The list therefore gives
// up Up at its first entry and Down at its last, and the person can leave it with the keys.
TEST(ListBoxKeys, UpAndDownAreTheListsOnlyWhileTheSelectionCanMove)
{
    TempDevice device;
    ControlHost host;
    const HWND list = host.Add(WC_LISTBOXW, WS_TABSTOP, u"", kList, RECT{8, 8, 200, 120});
    for (const Entry& entry : kThree)
        Add(list, entry.c_str());
    // The message travels in lParam, as the dialog manager sends it, so the list can answer for
    // this one key and not for arrows in general.
    const auto wants = [&](UINT key) {
        MSG message{list, WM_KEYDOWN, key, 0, 0, {0, 0}};
        return (SendMessageW(list, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&message)) & DLGC_WANTARROWS) != 0;
    };
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    EXPECT_FALSE(wants(VK_UP));
    EXPECT_TRUE(wants(VK_DOWN));
    // The last of the three entries, where both answers turn round.
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    EXPECT_TRUE(wants(VK_UP));
    EXPECT_FALSE(wants(VK_DOWN));
}

TEST(ListBoxDescription, IsReadFromAnyThreadWithoutWaitingForTheList)
{
    TempDevice device;
    ControlHost host;
    const HWND list = host.Add(WC_LISTBOXW, WS_TABSTOP, u"", kList, RECT{8, 8, 200, 120});
    for (const Entry& entry : kThree)
        Add(list, entry.c_str());
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    // This thread serves no message while the other one reads.
    controls::ControlDescription description;
    // Written by the other thread and read here after the join, which orders the two accesses, so
    // no lock is needed.
    bool described = false;
    // If the description were fetched by sending the list a message, the reader would wait for
    // this thread while this thread waits in the join, and the test would hang.
    std::thread reader([&] { described = controls::DescribeControl(list, description); });
    reader.join();
    ASSERT_TRUE(described);
    EXPECT_EQ(description.kind, "listbox");
    // ASSERT again, since the checks below index into the items.
    ASSERT_EQ(description.items.size(), 3u);
    EXPECT_EQ(description.items[1].text, u"Bravo");
    EXPECT_TRUE(description.items[1].selected);
    EXPECT_EQ(description.selected, std::optional<int>(1));
    // A window gone has no description; neither has a window that is no control.
    DestroyWindow(list);
    EXPECT_FALSE(controls::DescribeControl(list, description));
    EXPECT_FALSE(controls::DescribeControl(host.Window(), description));
}

}  // namespace
}  // namespace nimbrel::test
