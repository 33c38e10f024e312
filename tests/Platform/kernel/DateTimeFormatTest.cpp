// GetDateFormatW and GetTimeFormatW: the locales' formats, pictures, flags,
// the length query and refused arguments.
#include <gtest/gtest.h>

#include "TimeText.h"
#include "device/Clock.h"
#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::test {
namespace {

// Checks how dates and times become text, mostly through two helpers that ask for the length,
// fetch the text into a buffer of that size and return it without its terminator. The format
// tables set the device's locale first and then format with LOCALE_USER_DEFAULT, so the
// configuration decides the language and the field order. Refusals, short buffers and the exact
// lengths call the functions directly, because the helpers fold every failure into one marker
// text. The last test passes no date at all and depends on a frozen clock and a set time zone.
std::u16string DateText(LCID locale, DWORD flags, const SYSTEMTIME* date, const char16_t* picture)
{
    // A null buffer of size zero asks for the length, which includes the terminator: "3/7/2025"
    // needs 9.
    const int length = GetDateFormatW(locale, flags, date, picture, nullptr, 0);
    if (length == 0)
        return u"<failed>";
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    // The second call must report the length that the first one promised; a mismatch counts as a
    // failure.
    if (GetDateFormatW(locale, flags, date, picture, text.data(), length) != length)
        return u"<failed>";
    // The terminator was written into the string as an ordinary character and would make
    // comparisons with the expected literal fail.
    text.pop_back();
    return text;
}

// Works as DateText does, with the length query, the fetch and the same marker on failure.
std::u16string TimeText(LCID locale, DWORD flags, const SYSTEMTIME* time, const char16_t* picture)
{
    const int length = GetTimeFormatW(locale, flags, time, picture, nullptr, 0);
    if (length == 0)
        return u"<failed>";
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    if (GetTimeFormatW(locale, flags, time, picture, text.data(), length) != length)
        return u"<failed>";
    text.pop_back();
    return text;
}

struct FormatCase {
    std::string name;
    // Written to the device's configuration before the call, which itself names only the user
    // default.
    const char* deviceLocale;
    DWORD flags;
    // Null selects the locale's own format, which the flags then shape.
    const char16_t* picture;
    // Holds both a date and a time for Fields to split; each function writes only its own half.
    const char* when;
    const char16_t* expected;
};

class DateFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    TempDevice device;
};

TEST_P(DateFormat, WritesTheDate)
{
    const FormatCase& c = GetParam();
    // Must come before the formatting call, which finds its locale through the configuration.
    device::SetConfig("locale", c.deviceLocale);
    const SYSTEMTIME date = Fields(c.when);  // weekday 0 given: the date decides
    EXPECT_EQ(DateText(LOCALE_USER_DEFAULT, c.flags, &date, c.picture), c.expected);
}

// A date with neither picture nor style flag is written in the short format. In a picture, quotes
// enclose literal text and a doubled quote stands for one quote, inside or outside such text: ''yy
// 'o''clock' gives '25 o'clock. Letters that mean something only in time pictures stay as they
// are, so "d h:mm" gives "7 h:mm". The single y drops the leading zero of the two-digit year, so
// 2005 gives 5.
INSTANTIATE_TEST_SUITE_P(
    Formats, DateFormat,
    ::testing::Values(
        FormatCase{"EnShort", "en-US", DATE_SHORTDATE, nullptr, "2025-03-07 00:00:00", u"3/7/2025"},
        FormatCase{"EnDefaultIsShort", "en-US", 0, nullptr, "2025-03-07 00:00:00", u"3/7/2025"},
        FormatCase{"EnLong", "en-US", DATE_LONGDATE, nullptr, "2025-03-07 00:00:00", u"Friday, March 7, 2025"},
        FormatCase{"EnYearMonth", "en-US", DATE_YEARMONTH, nullptr, "2025-03-07 00:00:00", u"March 2025"},
        FormatCase{"DeShort", "de-DE", DATE_SHORTDATE, nullptr, "2025-03-07 00:00:00", u"07.03.2025"},
        FormatCase{"DeLong", "de-DE", DATE_LONGDATE, nullptr, "2025-03-07 00:00:00", u"Freitag, 7. M\u00e4rz 2025"},
        FormatCase{"FrLong", "fr-FR", DATE_LONGDATE, nullptr, "2025-03-07 00:00:00", u"vendredi 7 mars 2025"},
        FormatCase{"DayFields", "en-US", 0, u"d dd ddd dddd", "2025-03-07 00:00:00", u"7 07 Fri Friday"},
        FormatCase{"MonthFields", "en-US", 0, u"M MM MMM MMMM", "2025-03-07 00:00:00", u"3 03 Mar March"},
        FormatCase{"YearFields", "en-US", 0, u"y yy yyyy", "2005-11-20 00:00:00", u"5 05 2005"},
        FormatCase{"Era", "en-US", 0, u"yyyy gg", "2005-11-20 00:00:00", u"2005 AD"},
        FormatCase{"QuotedText", "en-US", 0, u"'Day' d 'of' MMMM", "2025-03-07 00:00:00", u"Day 7 of March"},
        FormatCase{"QuoteInText", "en-US", 0, u"''yy 'o''clock'", "2025-03-07 00:00:00", u"'25 o'clock"},
        FormatCase{"TimeLettersAreLiteral", "en-US", 0, u"d h:mm", "2025-03-07 00:00:00", u"7 h:mm"},
        FormatCase{"DePicture", "de-DE", 0, u"dddd, d. MMMM", "2025-03-07 00:00:00", u"Freitag, 7. M\u00e4rz"},
        FormatCase{"LeapDay", "en-US", 0, u"dddd M/d", "2024-02-29 00:00:00", u"Thursday 2/29"}),
    NameOfCase());

class TimeFormat : public ::testing::TestWithParam<FormatCase> {
protected:
    TempDevice device;
};

TEST_P(TimeFormat, WritesTheTime)
{
    const FormatCase& c = GetParam();
    device::SetConfig("locale", c.deviceLocale);
    const SYSTEMTIME time = Fields(c.when);
    EXPECT_EQ(TimeText(LOCALE_USER_DEFAULT, c.flags, &time, c.picture), c.expected);
}

// On the 12-hour clock both hour 0 and hour 12 are written as 12, told apart by AM and PM. A flag
// that removes a field also removes the separator that belonged to it, even when a picture is
// given: "HH:mm:ss" without seconds becomes "14:05" with no trailing colon, and "tt h:mm" without
// its marker becomes "9:05" with no leading space.
INSTANTIATE_TEST_SUITE_P(
    Formats, TimeFormat,
    ::testing::Values(
        FormatCase{"EnAfternoon", "en-US", 0, nullptr, "2025-03-07 14:05:09", u"2:05:09 PM"},
        FormatCase{"EnMidnight", "en-US", 0, nullptr, "2025-03-07 00:05:09", u"12:05:09 AM"},
        FormatCase{"EnNoon", "en-US", 0, nullptr, "2025-03-07 12:00:00", u"12:00:00 PM"},
        FormatCase{"EnNoSeconds", "en-US", TIME_NOSECONDS, nullptr, "2025-03-07 14:05:09", u"2:05 PM"},
        FormatCase{"EnHourOnly", "en-US", TIME_NOMINUTESORSECONDS, nullptr, "2025-03-07 14:05:09", u"2 PM"},
        FormatCase{"EnNoMarker", "en-US", TIME_NOTIMEMARKER, nullptr, "2025-03-07 14:05:09", u"2:05:09"},
        FormatCase{"EnForced24", "en-US", TIME_FORCE24HOURFORMAT, nullptr, "2025-03-07 14:05:09", u"14:05:09"},
        FormatCase{"DeDefault", "de-DE", 0, nullptr, "2025-03-07 14:05:09", u"14:05:09"},
        FormatCase{"DeNoSeconds", "de-DE", TIME_NOSECONDS, nullptr, "2025-03-07 09:05:09", u"09:05"},
        FormatCase{"TwoDigitsAndInitial", "en-US", 0, u"hh:mm:ss t", "2025-03-07 09:05:03", u"09:05:03 A"},
        FormatCase{"OneDigitFields", "en-US", 0, u"H:m:s", "2025-03-07 09:05:03", u"9:5:3"},
        FormatCase{"QuotedText", "en-US", 0, u"HH 'Uhr' mm", "2025-03-07 09:05:03", u"09 Uhr 05"},
        FormatCase{"PictureWithoutSeconds", "en-US", TIME_NOSECONDS, u"HH:mm:ss", "2025-03-07 14:05:09", u"14:05"},
        FormatCase{"MarkerFirstRemoved", "en-US", TIME_NOTIMEMARKER, u"tt h:mm", "2025-03-07 21:05:09", u"9:05"}),
    NameOfCase());

struct RefusalCase {
    std::string name;
    bool date;  // GetDateFormatW, else GetTimeFormatW
    DWORD flags;
    const char16_t* picture;
    const char* when;
    DWORD error;
};

class FormatRefusal : public ::testing::TestWithParam<RefusalCase> {
protected:
    TempDevice device;
};

TEST_P(FormatRefusal, ReturnsZeroWithTheError)
{
    const RefusalCase& c = GetParam();
    // Fields has to pass impossible values such as month 13 or hour 24 through unchanged, so that
    // the formatting function is the one to refuse them.
    const SYSTEMTIME when = Fields(c.when);
    // Large enough for the formats used here, so a refusal cannot come from lack of room.
    WCHAR buffer[64] = {};
    SetLastError(0);
    const int result = c.date ? GetDateFormatW(LOCALE_USER_DEFAULT, c.flags, &when, c.picture, buffer, 64)
                              : GetTimeFormatW(LOCALE_USER_DEFAULT, c.flags, &when, c.picture, buffer, 64);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetLastError(), c.error);
}

// Values that no calendar or clock has give ERROR_INVALID_PARAMETER; flags that are unknown or
// contradict each other give ERROR_INVALID_FLAGS. For dates a picture already fixes the format, so
// adding a style such as DATE_LONGDATE is a contradiction as well.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FormatRefusal,
    ::testing::Values(
        RefusalCase{"Feb29In2025", true, 0, nullptr, "2025-02-29 00:00:00", ERROR_INVALID_PARAMETER},
        RefusalCase{"Month13", true, 0, nullptr, "2025-13-01 00:00:00", ERROR_INVALID_PARAMETER},
        RefusalCase{"Day0", true, 0, nullptr, "2025-01-00 00:00:00", ERROR_INVALID_PARAMETER},
        RefusalCase{"Year0", true, 0, nullptr, "0000-01-01 00:00:00", ERROR_INVALID_PARAMETER},
        RefusalCase{"ShortAndLong", true, DATE_SHORTDATE | DATE_LONGDATE, nullptr, "2025-01-01 00:00:00",
                    ERROR_INVALID_FLAGS},
        RefusalCase{"PictureAndStyle", true, DATE_LONGDATE, u"d", "2025-01-01 00:00:00", ERROR_INVALID_FLAGS},
        RefusalCase{"UnknownDateFlag", true, 0x100, nullptr, "2025-01-01 00:00:00", ERROR_INVALID_FLAGS},
        RefusalCase{"Hour24", false, 0, nullptr, "2025-01-01 24:00:00", ERROR_INVALID_PARAMETER},
        RefusalCase{"Minute60", false, 0, nullptr, "2025-01-01 10:60:00", ERROR_INVALID_PARAMETER},
        RefusalCase{"UnknownTimeFlag", false, 0x100, nullptr, "2025-01-01 10:00:00", ERROR_INVALID_FLAGS}),
    NameOfCase());

class FormatBuffer : public ::testing::Test {
protected:
    TempDevice device;
};

TEST_F(FormatBuffer, LengthQueryAndShortBuffer)
{
    const SYSTEMTIME date = Fields("2025-03-07 14:05:09");
    // Eight characters and the terminator. No locale is set in this test, so it relies on a new
    // device writing dates in the English (US) form.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &date, nullptr, nullptr, 0), 9);  // "3/7/2025"
    WCHAR buffer[16] = {};
    SetLastError(0);
    // Eight places would hold the visible text but not its terminator, so the call is refused; the
    // size must be at least the queried length.
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &date, nullptr, buffer, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &date, nullptr, nullptr, 0), 11);  // "2:05:09 PM"
    // An exact fit is enough: ten characters and the terminator fill all 11 places.
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &date, nullptr, buffer, 11), 11);
    EXPECT_EQ(std::u16string(buffer), u"2:05:09 PM");
}

TEST_F(FormatBuffer, NoDateOrTimeMeansNowInLocalTime)
{
    // A message delivered at 23:30 UTC on 31 December, read at UTC+1.
    device::SetConfig("timezone", "Europe/Berlin");
    // Without this the clock could run on between setting it and the two reads below.
    device::FreezeClock();
    const SYSTEMTIME utc = Fields("2025-12-31 23:30:00");
    ASSERT_TRUE(SetSystemTime(&utc));
    // One hour is added to 23:30, giving 00:30 on the next day. Date and time both have to be
    // taken after that conversion; the UTC date would still show 12/31/2025.
    EXPECT_EQ(DateText(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr), u"1/1/2026");
    EXPECT_EQ(TimeText(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr), u"12:30 AM");
}

}  // namespace
}  // namespace nimbrel::test
