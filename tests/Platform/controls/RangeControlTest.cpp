// The progress bar and the up-down control: ranges, positions kept within
// them, and the spinner an up-down control makes of a list box.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "windows.h"

#include "ControlHost.h"
#include "controls/ControlState.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Each case gets a new bar, which starts with the range 0 to 100, position 0 and step 10. The
// result is what act returns, usually the answer to its last message, so earlier messages in act
// just prepare the state.
struct RangeCase {
    std::string name;
    std::function<LRESULT(HWND)> act;
    LRESULT result;
    int position;  // PBM_GETPOS afterwards
};

void PrintTo(const RangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProgressMessages : public ::testing::TestWithParam<RangeCase> {
protected:
    // Declared before the host, so the device is made first and destroyed last.
    TempDevice device_;
    ControlHost host_;
};

TEST_P(ProgressMessages, KeepThePositionInTheRange)
{
    const RangeCase& c = GetParam();
    const HWND bar = host_.Add(PROGRESS_CLASSW, 0, u"", 670);
    ASSERT_TRUE(bar);
    // The action must come first, as the position read next is the one it leaves behind.
    EXPECT_EQ(c.act(bar), c.result);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), c.position);
}

// Passes both ends as full 32-bit values, unlike PBM_SETRANGE, which packs them into 16 bits each.
// The answer is the old range packed with the low end in the low word, MAKELONG(0, 100) on a new
// bar.
LRESULT Range32(HWND bar, int low, int high)
{
    return SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

const RangeCase kProgressCases[] = {
    {"the range starts at 0", [](HWND b) { return SendMessageW(b, PBM_GETRANGE, TRUE, 0); }, 0, 0},
    {"the range ends at 100", [](HWND b) { return SendMessageW(b, PBM_GETRANGE, FALSE, 0); }, 100, 0},
    {"the range fills the structure",
        [](HWND b) {
            // 70000 does not fit into 16 bits, so the packed answer could not carry it; the
            // structure has to.
            Range32(b, -5, 70000);
            PBRANGE range{};
            SendMessageW(b, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
            // Folds both ends into a single 1 or 0 that fits the case's result.
            return LRESULT(range.iLow == -5 && range.iHigh == 70000);
        },
        1, 0},
    {"a position answers the previous one",
        [](HWND b) {
            SendMessageW(b, PBM_SETPOS, 30, 0);
            // The first PBM_SETPOS would answer 0; this one answers the 30 set before it.
            return SendMessageW(b, PBM_SETPOS, 40, 0);
        },
        30, 40},
    {"a position past the high end is kept at it", [](HWND b) { return SendMessageW(b, PBM_SETPOS, 150, 0); }, 0,
        100},
    {"a position below the low end is kept at it",
        [](HWND b) { return SendMessageW(b, PBM_SETPOS, static_cast<WPARAM>(-3), 0); }, 0, 0},
    {"a new range answers the old one packed", [](HWND b) { return SendMessageW(b, PBM_SETRANGE, 0, MAKELPARAM(10, 20)); },
        MAKELONG(0, 100), 10},
    {"a new range moves the position into it",
        [](HWND b) {
            // 90 lies outside the new range 0 to 50, so the position ends at 50.
            SendMessageW(b, PBM_SETPOS, 90, 0);
            return Range32(b, 0, 50);
        },
        MAKELONG(0, 100), 50},
    {"a wide range holds counts beyond 16 bits",
        [](HWND b) {
            Range32(b, 0, 100000);
            // 99999 is above 65535, so a position cut to 16 bits would show up in the PBM_GETPOS
            // check.
            return SendMessageW(b, PBM_SETPOS, 99999, 0);
        },
        0, 99999},
    {"a step answers the previous position",
        [](HWND b) {
            SendMessageW(b, PBM_DELTAPOS, 25, 0);
            // 25 + 100 = 125 is past the end, and a delta stops there, at 100.
            return SendMessageW(b, PBM_DELTAPOS, 100, 0);
        },
        25, 100},
    {"stepping answers the previous position",
        [](HWND b) {
            SendMessageW(b, PBM_SETSTEP, 7, 0);
            return SendMessageW(b, PBM_STEPIT, 0, 0);
        },
        0, 7},
    {"setting the step answers the previous step", [](HWND b) { return SendMessageW(b, PBM_SETSTEP, 3, 0); }, 10, 0},
    {"stepping past the end starts over",
        [](HWND b) {
            SendMessageW(b, PBM_SETPOS, 95, 0);
            // With the default step of 10, 95 + 10 = 105 passes the end. Unlike PBM_DELTAPOS,
            // stepping carries the excess of 5 over to the low end instead of stopping at 100.
            return SendMessageW(b, PBM_STEPIT, 0, 0);
        },
        95, 5},
};

INSTANTIATE_TEST_SUITE_P(Progress, ProgressMessages, ::testing::ValuesIn(kProgressCases), NameOfCase());

class UpDownTest : public ::testing::Test {
protected:
    // Makes the list box first and the up-down control right after it, an order that UDS_AUTOBUDDY
    // depends on. The four entries give positions 0 to 3. Without UDS_AUTOBUDDY the two stay
    // separate until the test sends UDM_SETBUDDY.
    HWND MakeSpinner(DWORD upDownStyle)
    {
        list_ = host_.Add(WC_LISTBOXW, LBS_NOTIFY | WS_TABSTOP, u"", 666, RECT{8, 8, 200, 30});
        for (LPCWSTR entry : {u"5 seconds", u"10 seconds", u"30 seconds", u"No warning"})
            SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        return host_.Add(UPDOWN_CLASSW, upDownStyle | WS_TABSTOP, u"", 624, RECT{200, 8, 216, 30});
    }
    // LB_GETCURSEL answers -1 when nothing is selected.
    LRESULT Selection() const { return SendMessageW(list_, LB_GETCURSEL, 0, 0); }

    TempDevice device_;
    ControlHost host_;
    HWND list_ = nullptr;
};

TEST_F(UpDownTest, ALimitedRangeStartsAtThePlatformsDefault)
{
    const HWND upDown = host_.Add(UPDOWN_CLASSW, 0, u"", 624);
    // UDM_GETRANGE answers the upper end in the low word and the lower end in the high word, so
    // this is an upper end of 0 and a lower end of 100.
    EXPECT_EQ(SendMessageW(upDown, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
    // The answer is the previous position, 0, not the one asked for.
    EXPECT_EQ(SendMessageW(upDown, UDM_SETPOS, 0, MAKELPARAM(500, 0)), 0);
    EXPECT_EQ(LOWORD(SendMessageW(upDown, UDM_GETPOS, 0, 0)), 100);  // kept within the range
    SendMessageW(upDown, UDM_SETRANGE32, 0, 10);
    // The position was 100, and the new range 0 to 10 pulls it down to 10.
    EXPECT_EQ(SendMessageW(upDown, UDM_GETPOS32, 0, 0), 10);
    // Right moves towards the high end, and stops there without UDS_WRAP.
    SendMessageW(upDown, UDM_SETPOS32, 0, 9);
    // The first press takes 9 to 10; the second finds no room and changes nothing.
    SendMessageW(upDown, WM_KEYDOWN, VK_RIGHT, 1);
    SendMessageW(upDown, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(SendMessageW(upDown, UDM_GETPOS32, 0, 0), 10);
}

TEST_F(UpDownTest, AListBoxBuddyBecomesASpinner)
{
    const HWND upDown = MakeSpinner(UDS_HORZ | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_WRAP);
    // The answer is the previous buddy, and there was none.
    EXPECT_EQ(SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(list_), 0), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(upDown, UDM_GETBUDDY, 0, 0)), list_);
    // The list box shows the spinner; the up-down control takes no room and
    // keeps out of the focus order.
    RECT rect{};
    GetWindowRect(upDown, &rect);
    // The control was made 16 pixels wide and with WS_TABSTOP; becoming a spinner takes both away.
    EXPECT_EQ(rect.right - rect.left, 0);
    EXPECT_FALSE(GetWindowLongW(upDown, GWL_STYLE) & WS_TABSTOP);
    controls::ControlDescription description;
    ASSERT_TRUE(controls::DescribeControl(list_, description));
    EXPECT_EQ(description.kind, "spinner");

    // The position is the selected entry.
    SendMessageW(upDown, UDM_SETPOS, 0, MAKELPARAM(2, 0));
    EXPECT_EQ(Selection(), 2);
    EXPECT_EQ(LOWORD(SendMessageW(upDown, UDM_GETPOS, 0, 0)), 2);

    // Left and Right step the entries, on the list box or on the up-down
    // control, and wrap around with UDS_WRAP; the parent hears each step.
    host_.ClearNotifications();
    // From entry 2 the three keys go to 3, wrap to 0, and wrap back to 3.
    SendMessageW(list_, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(Selection(), 3);
    SendMessageW(list_, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(Selection(), 0);
    SendMessageW(upDown, WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(Selection(), 3);
    // One notification for each key, under the list box's id even for the key sent to the up-down
    // control.
    EXPECT_EQ(host_.Count(666, LBN_SELCHANGE), 3);
}

TEST_F(UpDownTest, ASpinnerWithoutWrapStopsAtItsEndsAndStartsFromNoSelection)
{
    const HWND upDown = MakeSpinner(UDS_HORZ);
    SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(list_), 0);
    // No selection: Right starts at the first entry, Left at the last.
    SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Left from no selection picks entry 3, the last of four, and Right then has nowhere to go.
    SendMessageW(list_, WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(Selection(), 3);
    SendMessageW(list_, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(Selection(), 3);
    // Cleared again, so that Right also starts from no selection.
    SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageW(list_, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(Selection(), 0);
    SendMessageW(list_, WM_KEYDOWN, VK_LEFT, 1);
    EXPECT_EQ(Selection(), 0);
}

TEST_F(UpDownTest, AnAutomaticBuddyIsTheControlMadeBefore)
{
    const HWND upDown = MakeSpinner(UDS_AUTOBUDDY | UDS_HORZ);
    // No UDM_SETBUDDY was sent; the style alone picked the list box.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(upDown, UDM_GETBUDDY, 0, 0)), list_);
    // A new buddy releases the list box, which is a list again, and the
    // up-down control shows its own arrows once more.
    const HWND edit = host_.Add(WC_EDITW, 0, u"", 700);
    // The answer is the buddy being released.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0)), list_);
    controls::ControlDescription description;
    ASSERT_TRUE(controls::DescribeControl(list_, description));
    EXPECT_EQ(description.kind, "listbox");
    RECT rect{};
    GetWindowRect(upDown, &rect);
    // The width from MakeSpinner, 216 - 200 = 16, is back, and so is the tab stop.
    EXPECT_EQ(rect.right - rect.left, 16);
    EXPECT_TRUE(GetWindowLongW(upDown, GWL_STYLE) & WS_TABSTOP);
}

}  // namespace
}  // namespace nimbrel::test
