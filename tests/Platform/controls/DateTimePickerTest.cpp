// The date-time picker window: its messages, the formats of its styles,
// the empty state, and a date and time typed in a dialog with the keypad,
// each change reported to the parent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "windows.h"
#include "commctrl.h"

#include "ListHost.h"
#include "controls/ControlState.h"
#include "ListViewTestIds.h"
#include "device/Config.h"
#include "kernel/Unicode.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "user/Keyboard.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

// Sends messages and keys to a real picker window and checks its answers, its text and the
// DTN_DATETIMECHANGE notices its parent gets. The table tests build a new PickerFixture for each
// case, which sets the locale, creates the picker in a ListHost and gives it 2026-12-22 08:00. The
// dialog test instead runs a modal dialog and feeds it keys from an idle hook, one script step at
// a time. Throughout, changes made by the program must stay silent, while those made with keys
// must be reported.
constexpr int pickerId = 654;

// The weekday stays 0 here, so a right weekday read back from the picker was worked out by the
// picker.
SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0)
{
    SYSTEMTIME time{};
    time.wYear = WORD(year);
    time.wMonth = WORD(month);
    time.wDay = WORD(day);
    time.wHour = WORD(hour);
    time.wMinute = WORD(minute);
    return time;
}

// Seconds and the weekday are left out, so comparing these texts does not check them.
std::string Text(const SYSTEMTIME& t)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return buffer;
}

std::string WindowText(HWND hwnd)
{
    WCHAR text[80] = {};
    GetWindowTextW(hwnd, text, 80);
    return kernel::ToUtf8(text);
}

// The members are built in the order they are declared, so the device is there before the host
// window and goes after it. The constructor's body then sets the locale before the picker is
// created.
class PickerFixture {
public:
    explicit PickerFixture(DWORD style = DTS_SHORTDATEFORMAT)
    {
        device::SetConfig("locale", "en-US");
        picker = host.AddControl(DATETIMEPICK_CLASSW, style | WS_TABSTOP, pickerId, RECT{10, 10, 200, 34});
        const SYSTEMTIME morning = At(2026, 12, 22, 8, 0);
        // A program's change sends no notice, so tests start with an empty notice list and need
        // not clear it.
        DateTime_SetSystemtime(picker, GDT_VALID, &morning);
    }

    TempDevice device;
    ListHost host;
    HWND picker = nullptr;
};

struct PickerCase {
    std::string name;
    // Returns the one number that is compared. A case that has more to check folds it in, giving a
    // value that cannot match when the extra check fails.
    std::function<LRESULT(HWND)> send;
    LRESULT expected;
};

class PickerMessages : public ::testing::TestWithParam<PickerCase> {};

// Whatever the message answers, none of these cases may notify the parent, not even those that
// change the time.
TEST_P(PickerMessages, GiveThePlatformResult)
{
    PickerFixture fixture;
    EXPECT_EQ(GetParam().send(fixture.picker), GetParam().expected);
    EXPECT_TRUE(fixture.host.notices.empty());
}

// The time is a copy on this call's stack. That is enough because SendMessageW returns only after
// the picker has handled the message.
LRESULT SetTime(HWND picker, WPARAM kind, SYSTEMTIME time)
{
    return SendMessageW(picker, DTM_SETSYSTEMTIME, kind, reinterpret_cast<LPARAM>(&time));
}

INSTANTIATE_TEST_SUITE_P(Cases, PickerMessages,
    ::testing::Values(
        PickerCase{"GetIntoNothing", [](HWND p) { return SendMessageW(p, DTM_GETSYSTEMTIME, 0, 0); }, GDT_ERROR},
        PickerCase{"GetValid",
            [](HWND p) {
                SYSTEMTIME time{};
                const LRESULT result = DateTime_GetSystemtime(p, &time);
                // GDT_VALID is 0, so a wrong time needs a number of its own, and -5 is none of the
                // GDT values. The weekday must be 2 although the fixture set the time with 0.
                return Text(time) == "2026-12-22 08:00" && time.wDayOfWeek == 2 ? result : -5;
            },
            GDT_VALID},
        PickerCase{"SetValidFromNothing", [](HWND p) { return SendMessageW(p, DTM_SETSYSTEMTIME, GDT_VALID, 0); },
            FALSE},
        PickerCase{"SetTheThirtiethOfFebruary", [](HWND p) { return SetTime(p, GDT_VALID, At(2026, 2, 30)); },
            FALSE},
        PickerCase{"SetTwentyFiveOClock", [](HWND p) { return SetTime(p, GDT_VALID, At(2026, 2, 3, 25)); }, FALSE},
        PickerCase{"SetUnknownKind", [](HWND p) { return SetTime(p, 5, At(2026, 2, 3)); }, FALSE},
        PickerCase{"SetNoneWithoutShowNone", [](HWND p) { return SendMessageW(p, DTM_SETSYSTEMTIME, GDT_NONE, 0); },
            FALSE},
        PickerCase{"SetAValidTime", [](HWND p) { return SetTime(p, GDT_VALID, At(2024, 2, 29, 23, 59)); }, TRUE},
        PickerCase{"SetFormatBackToTheStyle",
            [](HWND p) {
                // Another format goes in first, so that the null format has something to undo: the
                // text must go from the bare year back to the short date.
                DateTime_SetFormat(p, u"yyyy");
                return LRESULT(DateTime_SetFormat(p, nullptr) && WindowText(p) == "12/22/2026");
            },
            TRUE},
        PickerCase{"SetRangeFromNothing", [](HWND p) { return SendMessageW(p, DTM_SETRANGE, GDTR_MIN, 0); }, FALSE},
        PickerCase{"GetRangeIntoNothing", [](HWND p) { return SendMessageW(p, DTM_GETRANGE, 0, 0); }, 0},
        PickerCase{"RangeNotSet",
            [](HWND p) {
                SYSTEMTIME range[2] = {};
                return LRESULT(DateTime_GetRange(p, range));
            },
            0},
        PickerCase{"RangeSet",
            [](HWND p) {
                SYSTEMTIME range[2] = {At(2026, 1, 1), At(2027, 1, 1)};
                DateTime_SetRange(p, GDTR_MIN | GDTR_MAX, range);
                SYSTEMTIME read[2] = {};
                // Both limits set answer GDTR_MIN | GDTR_MAX, which is 3. A wrong upper limit
                // turns that into 103 and fails the case.
                return LRESULT(DateTime_GetRange(p, read)) + (Text(read[1]) == "2027-01-01 00:00" ? 0 : 100);
            },
            GDTR_MIN | GDTR_MAX},
        PickerCase{"TextCannotBeSet", [](HWND p) { return SendMessageW(p, WM_SETTEXT, 0, LPARAM(u"x")); }, FALSE},
        PickerCase{"DialogKeepsUpAndDownOutsideStepping",
            [](HWND p) {
                // The key in question travels in the MSG, as the dialog manager sends it. The
                // answer holds DLGC_WANTCHARS alone, so Down is left to the dialog for moving the
                // focus.
                MSG down{p, WM_KEYDOWN, VK_DOWN, 0, 0, {}};
                return SendMessageW(p, WM_GETDLGCODE, VK_DOWN, reinterpret_cast<LPARAM>(&down));
            },
            DLGC_WANTCHARS}),
    NameOfCase());

struct StyleCase {
    std::string name;
    DWORD style;
    std::u16string format;  // set with DTM_SETFORMATW unless empty
    std::string shown;
};

class PickerStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(PickerStyles, ShowTheLocalesFormat)
{
    PickerFixture fixture(GetParam().style);
    if (!GetParam().format.empty()) {
        ASSERT_TRUE(DateTime_SetFormat(fixture.picker, GetParam().format.c_str()));
    }
    EXPECT_EQ(WindowText(fixture.picker), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Styles, PickerStyles,
    ::testing::Values(StyleCase{"ShortDate", DTS_SHORTDATEFORMAT, u"", "12/22/2026"},
        StyleCase{"LongDate", DTS_LONGDATEFORMAT, u"", "Tuesday, December 22, 2026"},
        StyleCase{"Time", DTS_TIMEFORMAT, u"", "8:00:00 AM"},
        StyleCase{"DateAndTimeWithoutSeconds", DTS_SHORTDATEFORMAT, u"M/d/yyyy h:mm tt", "12/22/2026 8:00 AM"},
        StyleCase{"UnknownLetter", DTS_SHORTDATEFORMAT, u"yyyy Q", "2026 Q"}),
    NameOfCase());

TEST(PickerNone, AnEditGivesAPickerWithoutTimeItsTimeBack)
{
    // DTS_SHOWNONE is needed here: without it the picker refuses GDT_NONE, as the message table
    // checks.
    PickerFixture fixture(DTS_SHORTDATEFORMAT | DTS_SHOWNONE);
    HWND picker = fixture.picker;
    ASSERT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    SYSTEMTIME time{};
    EXPECT_EQ(DateTime_GetSystemtime(picker, &time), GDT_NONE);
    // One key does two things: the picker becomes valid again with the time it had before
    // GDT_NONE, and the month, its first field, steps from 12 to 1. The day, year and hour stay.
    SendMessageW(picker, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(DateTime_GetSystemtime(picker, &time), GDT_VALID);
    // Up steps the month, which wraps from December without the year.
    EXPECT_EQ(Text(time), "2026-01-22 08:00");
    const auto changes = fixture.host.NoticesOf(DTN_DATETIMECHANGE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].flags, DWORD(GDT_VALID));
    EXPECT_EQ(Text(changes[0].time), "2026-01-22 08:00");
}

// The picker and an empty list in a dialog; the script acts each time the
// dialog's thread goes idle.
class PickerDialog : public ::testing::Test {
protected:
    // Finds its test object through DWLP_USER, which WM_INITDIALOG fills from the parameter given
    // to DialogBoxParamW. Messages that come before it find 0 there and are passed over by the
    // null check.
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            auto* self = reinterpret_cast<PickerDialog*>(lParam);
            self->dialog = dialog;
            HWND picker = GetDlgItem(dialog, IDC_PICKER);
            // The template's picker is given a format with hours, minutes and AM/PM, so that the
            // script can type a time after the date.
            DateTime_SetFormat(picker, u"M/d/yyyy h:mm tt");
            const SYSTEMTIME start = At(2026, 1, 1);
            DateTime_SetSystemtime(picker, GDT_VALID, &start);
            return TRUE;
        }
        auto* self = reinterpret_cast<PickerDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (self && message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // The structure is copied because the pointer in lParam holds only while the
            // notification is being handled.
            if (header->code == DTN_DATETIMECHANGE && header->idFrom == IDC_PICKER)
                self->changes.push_back(*reinterpret_cast<const NMDATETIMECHANGE*>(lParam));
            return TRUE;
        }
        return FALSE;
    }

    // Runs also when an ASSERT ends the test early, so the hook and the script it refers to are
    // not left for a later test.
    void TearDown() override { user::test::SetIdleHook(nullptr); }

    TempDevice device;
    // Null until WM_INITDIALOG has run; the idle hook waits for it.
    HWND dialog = nullptr;
    std::vector<NMDATETIMECHANGE> changes;
};

// DialogBoxParamW blocks until the dialog ends, so the idle hook is what types, moves and finally
// closes it. The last script step must call EndDialog, or the test would not return.
TEST_F(PickerDialog, TypedDateAndTimeAreReadBackAndEachChangeIsReported)
{
    device::SetConfig("locale", "en-US");
    ListHost owner;
    std::vector<std::function<void()>> script;
    std::vector<int> focus;
    const auto press = [](UINT key) { return [key] { user::PressKey(key); }; };
    const auto noteFocus = [&] { focus.push_back(GetDlgCtrlID(GetFocus())); };
    // Each entry runs in an idle moment of its own, so the keys of one step are handled before the
    // next step looks at the focus. The digits fill month, day and year, then hour and minutes
    // without any key between the fields, and p chooses PM. Up and Down change a value only while
    // the picker is stepping, which Left starts and Return ends; otherwise they move between the
    // controls.
    script = {
        noteFocus,
        [] { user::InjectText(u"12222026"); },
        [] { user::InjectText(u"0830p"); },
        press(VK_DOWN),   // not stepping: on to the list
        noteFocus,
        press(VK_UP),     // the empty list hands Up back
        noteFocus,
        press(VK_LEFT),   // to the minutes, stepping
        press(VK_UP),     // 8:31
        press(VK_RETURN), // stepping ends
        press(VK_DOWN),
        noteFocus,
        [&] { EndDialog(dialog, IDOK); },
    };
    std::size_t next = 0;
    user::test::SetIdleHook([&] {
        if (!dialog || !IsWindowVisible(dialog) || next >= script.size())
            return;
        // The index moves on before the step runs, so a step during which the thread goes idle
        // again would not be started twice.
        script[next++]();
    });
    const INT_PTR ended = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_PICKER), owner.Window(), Procedure,
        reinterpret_cast<LPARAM>(this));
    EXPECT_EQ(ended, IDOK);
    EXPECT_EQ(focus, (std::vector<int>{IDC_PICKER, IDC_LIST, IDC_PICKER, IDC_LIST}));
    ASSERT_FALSE(changes.empty());
    for (const auto& change : changes)
        EXPECT_EQ(change.dwFlags, DWORD(GDT_VALID));
    // The month, the day twice, the hour, the minutes twice, PM, the step.
    EXPECT_EQ(changes.size(), 8u);
    // 8:30 PM is 20:30, and the one Up step makes it 20:31. The year typed is the 2026 the dialog
    // started with, so it adds no change to the count.
    EXPECT_EQ(Text(changes.back().st), "2026-12-22 20:31");
}

// Compares the two sources of a change in one picker: the message leaves the notice list empty,
// and the year typed afterwards adds the single notice counted at the end.
TEST(PickerChanges, SetByTheProgramAreNotReported)
{
    PickerFixture fixture;
    const SYSTEMTIME later = At(2030, 6, 1, 9, 5);
    ASSERT_TRUE(DateTime_SetSystemtime(fixture.picker, GDT_VALID, &later));
    EXPECT_EQ(WindowText(fixture.picker), "6/1/2030");
    EXPECT_TRUE(fixture.host.notices.empty());
    controls::ControlDescription description;
    ASSERT_TRUE(controls::DescribeControl(fixture.picker, description));
    EXPECT_EQ(description.kind, "datetime");
    // A picker that loses the focus with a year half typed takes it.
    SetFocus(fixture.picker);
    // The month is the current field at first, so two Rights pass the day and reach the year.
    SendMessageW(fixture.picker, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(fixture.picker, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(fixture.picker, WM_CHAR, u'2', 0);
    SendMessageW(fixture.picker, WM_CHAR, u'8', 0);
    EXPECT_EQ(WindowText(fixture.picker), "6/1/28");
    // Until now the two digits stand as typed. Losing the focus ends the entry, completes 28 to
    // 2028 and sends the notice.
    SetFocus(fixture.host.Window());
    EXPECT_EQ(WindowText(fixture.picker), "6/1/2028");
    ASSERT_EQ(fixture.host.NoticesOf(DTN_DATETIMECHANGE).size(), 1u);
}

}  // namespace
}  // namespace nimbrel::test
