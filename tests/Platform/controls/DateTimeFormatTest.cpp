// The picker's picture formats: every field form, quoted literals, unknown
// letters shown as text, and the names from the locale.
#include <gtest/gtest.h>

#include <string>

#include "controls/DateNames.h"
#include "controls/DateTimeFormat.h"
#include "device/Config.h"
#include "kernel/Unicode.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Parses a picture into a DateTimeFormat, writes a fixed time through it and compares the text
// with the expected one. The en-US locale is set before the names are taken from it, so the day,
// month and AM/PM texts don't depend on the machine running the test. Times are built by hand,
// weekday included, and nothing here works the weekday out from the date. A separate test reads
// the German names directly, without any picture.
SYSTEMTIME At(int year, int month, int day, int hour, int minute, int second, int weekday)
{
    SYSTEMTIME time{};
    time.wYear = WORD(year);
    time.wMonth = WORD(month);
    time.wDay = WORD(day);
    time.wHour = WORD(hour);
    time.wMinute = WORD(minute);
    time.wSecond = WORD(second);
    time.wDayOfWeek = WORD(weekday);
    return time;
}

struct FormatCase {
    std::string name;
    std::u16string picture;
    SYSTEMTIME time;
    std::u16string shown;
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

class PictureFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    TempDevice device;
};

TEST_P(PictureFormat, ShowsTheTime)
{
    device::SetConfig("locale", "en-US");
    const auto names = controls::DateNames::FromUserLocale();
    const controls::DateTimeFormat format(GetParam().picture);
    EXPECT_EQ(kernel::ToUtf8(controls::FormatText(format, GetParam().time, names)),
        kernel::ToUtf8(GetParam().shown));
}

// The last argument is the weekday, counted from Sunday as 0, and it must match the date: the
// names cases print Tuesday for the 2 given here.
const SYSTEMTIME morning = At(2026, 12, 22, 8, 0, 0, 2);  // a Tuesday
const SYSTEMTIME evening = At(2026, 1, 5, 17, 4, 9, 1);   // a Monday

// In the last case D, a and e are no field letters and stay, while t is the one-letter AM/PM form,
// so at 8:00 "Date" becomes "DaAe". A doubled quote inside quoted text gives one quote.
INSTANTIATE_TEST_SUITE_P(Pictures, PictureFormat,
    ::testing::Values(
        FormatCase{"ShortDateAndTimeWithoutSeconds", u"M/d/yyyy h:mm tt", morning, u"12/22/2026 8:00 AM"},
        FormatCase{"TwoDigitFields", u"dd.MM.yy HH:mm:ss", evening, u"05.01.26 17:04:09"},
        FormatCase{"OneDigitFields", u"d/M/y H:m:s", evening, u"5/1/6 17:4:9"},
        FormatCase{"Names", u"dddd, MMMM d, yyyy", morning, u"Tuesday, December 22, 2026"},
        FormatCase{"ShortNames", u"ddd d MMM", evening, u"Mon 5 Jan"},
        FormatCase{"AfternoonTwelveHours", u"hh:mm tt", evening, u"05:04 PM"},
        FormatCase{"MidnightIsTwelve", u"h:mm t", At(2026, 1, 1, 0, 30, 0, 4), u"12:30 A"},
        FormatCase{"NoonIsTwelve", u"h tt", At(2026, 1, 1, 12, 0, 0, 4), u"12 PM"},
        FormatCase{"QuotedText", u"'Due' h 'o''clock'", morning, u"Due 8 o'clock"},
        FormatCase{"LettersInQuotesAreText", u"'dMy' yyyy", morning, u"dMy 2026"},
        FormatCase{"UnknownLetterIsText", u"yyyy Q MM", morning, u"2026 Q 12"},
        FormatCase{"UnterminatedQuote", u"MM 'left open", morning, u"12 left open"},
        FormatCase{"LongRunsAreTheLongestForm", u"dddddd MMMMM yyyyy", morning, u"Tuesday December 2026"},
        FormatCase{"LettersAreFieldsUnlessQuoted", u"Date: 'Date'", morning, u"DaAe: Date"}),
    NameOfCase());

// Both arrays count from 0: months[2] is March, and days start with Sunday as wDayOfWeek does.
TEST(DateNames, ComeFromTheLocale)
{
    TempDevice device;
    device::SetConfig("locale", "de-DE");
    const auto names = controls::DateNames::FromUserLocale();
    EXPECT_EQ(kernel::ToUtf8(names.months[2]), "März");
    EXPECT_EQ(kernel::ToUtf8(names.days[0]), "Sonntag");
    EXPECT_EQ(kernel::ToUtf8(names.days[1]), "Montag");
}

}  // namespace
}  // namespace nimbrel::test
