// Editing a picker's value field by field: stepping with wrap-around and a
// valid calendar, typing digits with the moves to the next field, two-digit
// years, the AM/PM marker and the range.
#include <gtest/gtest.h>

#include <string>

#include "controls/Calendar.h"
#include "controls/DateTimeEditor.h"
#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Cases that give no hour start at midnight, hence the 00:00 in their results.
SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0)
{
    SYSTEMTIME time{};
    time.wYear = WORD(year);
    time.wMonth = WORD(month);
    time.wDay = WORD(day);
    time.wHour = WORD(hour);
    time.wMinute = WORD(minute);
    controls::Normalize(time);
    return time;
}

// Leaves out the weekday, which GivesTheTime therefore checks separately.
std::string Text(const SYSTEMTIME& t)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return buffer;
}

// Keys: < Left, > Right, ^ Up, v Down, ! leave the field; any other
// character is typed.
struct EditCase {
    std::string name;
    // Sets the order of the fields and so how many moves a case needs.
    std::u16string picture;
    SYSTEMTIME start;
    std::u16string keys;
    std::string result;
    // A key counts only if it alters the time. In "122220260830p" the month's 1 and the hour's 0
    // alter nothing and the year typed is the current one; 12, 2, 22, 8, 3, 30 and p make 7.
    int changes;  // the edits that changed the time
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldEditing : public ::testing::TestWithParam<EditCase> {
protected:
    TempDevice device;
};

TEST_P(FieldEditing, GivesTheTime)
{
    // Set before the editor is built, because the names are taken from the user's locale at that
    // point.
    device::SetConfig("locale", "en-US");
    controls::DateTimeEditor editor(controls::DateNames::FromUserLocale());
    editor.SetFormat(controls::DateTimeFormat(GetParam().picture));
    ASSERT_TRUE(editor.SetTime(GetParam().start));
    int changes = 0;
    for (char16_t key : GetParam().keys) {
        bool changed = false;
        switch (key) {
        // Moving can change the time too: leaving a field completes what was typed in it, as in
        // ">>45>", where the last move turns 45 into 1945.
        case u'<': changed = editor.MoveFocus(-1); break;
        case u'>': changed = editor.MoveFocus(1); break;
        case u'^': changed = editor.Step(1); break;
        case u'v': changed = editor.Step(-1); break;
        case u'!': changed = editor.FinishTyping(); break;
        default: changed = editor.TypeCharacter(key); break;
        }
        changes += changed ? 1 : 0;
    }
    EXPECT_EQ(Text(editor.Time()), GetParam().result);
    EXPECT_EQ(changes, GetParam().changes);
    // Holds after any sequence of keys, including those that pass through dates such as 31
    // February.
    EXPECT_TRUE(controls::IsValidTime(editor.Time()));
    EXPECT_EQ(editor.Time().wDayOfWeek, controls::DayOfWeek(editor.Time().wYear, editor.Time().wMonth,
        editor.Time().wDay));
}

// Fields from the left: month, day, year, hour, minutes, marker. Five moves to the right therefore
// reach the marker.
const std::u16string pickerFormat = u"M/d/yyyy h:mm tt";

// A step wraps inside its own field and leaves the larger ones alone, but the day gives way when
// the month gets shorter: 31 January steps to 28 February, or to the 29th in 2028. The weekday
// field differs, as it moves the whole date and can cross into the next year. A typed 4 ends the
// month at once because no month begins with 4, while 3 then 5 in the day field gives 5, as there
// is no 35th.
INSTANTIATE_TEST_SUITE_P(Keys, FieldEditing,
    ::testing::Values(
        EditCase{"MonthUpClampsTheDay", pickerFormat, At(2026, 1, 31, 8), u"^", "2026-02-28 08:00", 1},
        EditCase{"MonthUpInALeapYear", pickerFormat, At(2028, 1, 31, 8), u"^", "2028-02-29 08:00", 1},
        EditCase{"MonthWrapsWithoutTheYear", pickerFormat, At(2026, 12, 5), u"^", "2026-01-05 00:00", 1},
        EditCase{"DayWrapsInsideItsMonth", pickerFormat, At(2026, 4, 30), u">^", "2026-04-01 00:00", 1},
        EditCase{"DayDownWrapsToTheMonthsEnd", pickerFormat, At(2026, 2, 1), u">v", "2026-02-28 00:00", 1},
        EditCase{"YearDownFromALeapDay", pickerFormat, At(2028, 2, 29), u">>v", "2027-02-28 00:00", 1},
        EditCase{"MinuteWrapsWithoutTheHour", pickerFormat, At(2026, 5, 5, 9, 59), u">>>>^", "2026-05-05 09:00", 1},
        EditCase{"HourCrossesNoon", pickerFormat, At(2026, 5, 5, 11, 15), u">>>^", "2026-05-05 12:15", 1},
        EditCase{"MarkerStepsByTwelveHours", pickerFormat, At(2026, 5, 5, 9), u">>>>>^", "2026-05-05 21:00", 1},
        EditCase{"MarkerByLetter", pickerFormat, At(2026, 5, 5, 21), u">>>>>aap", "2026-05-05 21:00", 2},
        EditCase{"RightStopsAtTheLastField", pickerFormat, At(2026, 5, 5, 9), u">>>>>>>>^", "2026-05-05 21:00", 1},
        EditCase{"LeftStopsAtTheFirstField", pickerFormat, At(2026, 5, 5), u"<<^", "2026-06-05 00:00", 1},
        EditCase{"TypedDateAndTimeMoveFieldByField", pickerFormat, At(2026, 1, 1), u"122220260830p",
            "2026-12-22 20:30", 7},
        EditCase{"ADigitThatCannotBeFollowedEndsTheField", pickerFormat, At(2026, 1, 1), u"47", "2026-04-07 00:00",
            2},
        EditCase{"ASecondDigitOutOfRangeStartsAgain", pickerFormat, At(2026, 1, 1), u">35", "2026-01-05 00:00",
            2},
        EditCase{"ZeroAloneIsNoDay", pickerFormat, At(2026, 1, 9), u">0>", "2026-01-09 00:00", 0},
        EditCase{"TwoDigitYearInAFullYearField", pickerFormat, At(2026, 1, 1), u">>27!", "2027-01-01 00:00", 1},
        EditCase{"TwoDigitYearOfTheLastCentury", pickerFormat, At(2026, 1, 1), u">>45>", "1945-01-01 00:00", 1},
        EditCase{"FullYearTyped", pickerFormat, At(2026, 2, 28), u">>2031", "2031-02-28 00:00", 1},
        EditCase{"TwoDigitYearField", u"dd.MM.yy", At(2026, 3, 1), u">>28", "2028-03-01 00:00", 2},
        EditCase{"WeekdayMovesTheDate", u"ddd d MMM yyyy", At(2026, 12, 31), u"^", "2027-01-01 00:00", 1},
        EditCase{"LettersOutsideTheMarkerDoNothing", pickerFormat, At(2026, 1, 1), u"xa", "2026-01-01 00:00", 0}),
    NameOfCase());

TEST(FieldEditingRange, KeepsTheTimeInsideItsRange)
{
    TempDevice device;
    controls::DateTimeEditor editor(controls::DateNames::FromUserLocale());
    editor.SetFormat(controls::DateTimeFormat(u"M/d/yyyy"));
    ASSERT_TRUE(editor.SetTime(At(2026, 12, 20)));
    // A range whose start lies after its end is refused.
    EXPECT_FALSE(editor.SetRange(At(2027, 1, 1), At(2026, 1, 1)));
    ASSERT_TRUE(editor.SetRange(At(2026, 1, 1), At(2026, 12, 31)));
    // A time set from outside the range is refused, not moved to the nearest limit as a step is.
    EXPECT_FALSE(editor.SetTime(At(2027, 1, 1)));
    editor.MoveFocus(1);
    editor.MoveFocus(1);
    // One year up from 20 December 2026 would pass the end of the range, so the time stops at the
    // last day allowed. That is still a change; the same step from the limit is not.
    EXPECT_TRUE(editor.Step(1));
    EXPECT_EQ(Text(editor.Time()), "2026-12-31 00:00");
    EXPECT_FALSE(editor.Step(1));

    SYSTEMTIME invalid = At(2026, 2, 1);
    // Set after At has returned, so that the impossible day reaches SetTime as it is.
    invalid.wDay = 30;
    EXPECT_FALSE(editor.SetTime(invalid));
}

TEST(FieldEditingText, ShowsWhatIsTypedInTheFocusedField)
{
    TempDevice device;
    controls::DateTimeEditor editor(controls::DateNames::FromUserLocale());
    editor.SetFormat(controls::DateTimeFormat(u"M/d/yyyy"));
    ASSERT_TRUE(editor.SetTime(At(2026, 12, 22)));
    EXPECT_EQ(editor.FocusedPart(), 0);
    editor.MoveFocus(1);
    editor.MoveFocus(1);
    // Parts include the separators: month 0, slash 1, day 2, slash 3, year 4. Two moves therefore
    // go from 0 to 4.
    EXPECT_EQ(editor.FocusedPart(), 4);
    editor.TypeCharacter(u'2');
    editor.TypeCharacter(u'0');
    // An unfinished year is shown as typed; leaving the field below completes 20 to 2020.
    EXPECT_EQ(editor.Text(), u"12/22/20");
    editor.MoveFocus(-1);
    EXPECT_EQ(editor.Text(), u"12/22/2020");
}

}  // namespace
}  // namespace nimbrel::test
