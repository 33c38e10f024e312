// The locale identifiers and GetLocaleInfoW for the device's locale and for
// locales named by number.
#include <gtest/gtest.h>

#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::test {
namespace {

// Reads an item in the usual two steps: a call without a buffer gives the length including the
// terminator, and a second call fills a text of that size. A failure becomes "<failed>", which
// keeps it apart from an item that exists but is empty, such as the thirteenth month: that one has
// length 1 and yields an empty text.
std::u16string Info(LCID locale, LCTYPE type)
{
    const int length = GetLocaleInfoW(locale, type, nullptr, 0);
    if (length == 0)
        return u"<failed>";
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    // Both calls must agree on the length, otherwise the text is not accepted.
    if (GetLocaleInfoW(locale, type, text.data(), length) != length)
        return u"<failed>";
    // Drops the terminator, which the length counted and which would make the comparison with a
    // literal fail.
    text.pop_back();
    return text;
}

// deviceLocale is what the device is set to, and locale is what the call asks for. They are
// separate so that rows can ask for the device's own locale or for a different one by number.
struct InfoCase {
    std::string name;
    const char* deviceLocale;
    LCID locale;
    LCTYPE type;
    const char16_t* expected;
};

class LocaleInfo : public ::testing::TestWithParam<InfoCase> {
protected:
    // GoogleTest builds a new fixture for each row, so each row gets its own device before its
    // locale is set.
    TempDevice device;
};

TEST_P(LocaleInfo, GivesTheLocalesItem)
{
    const InfoCase& c = GetParam();
    // Must come before Info(), because LOCALE_USER_DEFAULT is answered from this setting.
    device::SetConfig("locale", c.deviceLocale);
    EXPECT_EQ(Info(c.locale, c.type), c.expected);
}

// Days are numbered from Monday: LOCALE_SDAYNAME1 is Monday and LOCALE_SDAYNAME7 is Sunday.
// LOCALE_IFIRSTDAYOFWEEK counts the same days from 0, so a week starting on Sunday reads "6".
// LOCALE_IDATE "0" means month first, and LOCALE_ITIME "0" means a 12-hour clock. LOCALE_ILANGUAGE
// is the language number as four hexadecimal digits. LOCALE_SYSTEM_DEFAULT and LOCALE_NEUTRAL lead
// to the device's locale as well.
INSTANTIATE_TEST_SUITE_P(
    EnUs, LocaleInfo,
    ::testing::Values(InfoCase{"Monday", "en-US", LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1, u"Monday"},
                      InfoCase{"Sunday", "en-US", LOCALE_USER_DEFAULT, LOCALE_SDAYNAME7, u"Sunday"},
                      InfoCase{"AbbreviatedMonday", "en-US", LOCALE_USER_DEFAULT, LOCALE_SABBREVDAYNAME1, u"Mon"},
                      InfoCase{"January", "en-US", LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1, u"January"},
                      InfoCase{"December", "en-US", LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME12, u"December"},
                      InfoCase{"NoThirteenthMonth", "en-US", LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME13, u""},
                      InfoCase{"AbbreviatedSeptember", "en-US", LOCALE_USER_DEFAULT, LOCALE_SABBREVMONTHNAME9,
                               u"Sep"},
                      InfoCase{"ShortDate", "en-US", LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, u"M/d/yyyy"},
                      InfoCase{"LongDate", "en-US", LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, u"dddd, MMMM d, yyyy"},
                      InfoCase{"TimeFormat", "en-US", LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, u"h:mm:ss tt"},
                      InfoCase{"YearMonth", "en-US", LOCALE_USER_DEFAULT, LOCALE_SYEARMONTH, u"MMMM yyyy"},
                      InfoCase{"Am", "en-US", LOCALE_USER_DEFAULT, LOCALE_S1159, u"AM"},
                      InfoCase{"Pm", "en-US", LOCALE_USER_DEFAULT, LOCALE_S2359, u"PM"},
                      InfoCase{"DateSeparator", "en-US", LOCALE_USER_DEFAULT, LOCALE_SDATE, u"/"},
                      InfoCase{"TimeSeparator", "en-US", LOCALE_USER_DEFAULT, LOCALE_STIME, u":"},
                      InfoCase{"WeekStartsOnSunday", "en-US", LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, u"6"},
                      InfoCase{"MonthDayYear", "en-US", LOCALE_USER_DEFAULT, LOCALE_IDATE, u"0"},
                      InfoCase{"TwelveHours", "en-US", LOCALE_USER_DEFAULT, LOCALE_ITIME, u"0"},
                      InfoCase{"EnglishLanguage", "en-US", LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, u"English"},
                      InfoCase{"LanguageNumber", "en-US", LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE, u"0409"},
                      InfoCase{"LanguageAbbreviation", "en-US", LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, u"ENU"},
                      InfoCase{"IsoCountry", "en-US", LOCALE_SYSTEM_DEFAULT, LOCALE_SISO3166CTRYNAME, u"US"},
                      InfoCase{"NeutralIsTheDevice", "en-US", LOCALE_NEUTRAL, LOCALE_SISO639LANGNAME, u"en"},
                      InfoCase{"Decimal", "en-US", LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, u"."},
                      InfoCase{"List", "en-US", LOCALE_USER_DEFAULT, LOCALE_SLIST, u","}),
    NameOfCase());

// The same items with other answers, which a fixed English table could not give: the week starts
// on Monday ("0"), the day comes before the month ("1"), and the clock has 24 hours ("1"). The
// decimal sign is a comma, so the list separator is a semicolon.
INSTANTIATE_TEST_SUITE_P(
    DeDe, LocaleInfo,
    ::testing::Values(InfoCase{"Montag", "de-DE", LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1, u"Montag"},
                      InfoCase{"Sonntag", "de-DE", LOCALE_USER_DEFAULT, LOCALE_SDAYNAME7, u"Sonntag"},
                      InfoCase{"Maerz", "de-DE", LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME3, u"M\u00e4rz"},
                      InfoCase{"ShortDate", "de-DE", LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, u"dd.MM.yyyy"},
                      InfoCase{"LongDate", "de-DE", LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, u"dddd, d. MMMM yyyy"},
                      InfoCase{"TimeFormat", "de-DE", LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, u"HH:mm:ss"},
                      InfoCase{"DateSeparator", "de-DE", LOCALE_USER_DEFAULT, LOCALE_SDATE, u"."},
                      InfoCase{"WeekStartsOnMonday", "de-DE", LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, u"0"},
                      InfoCase{"DayMonthYear", "de-DE", LOCALE_USER_DEFAULT, LOCALE_IDATE, u"1"},
                      InfoCase{"TwentyFourHours", "de-DE", LOCALE_USER_DEFAULT, LOCALE_ITIME, u"1"},
                      InfoCase{"EnglishLanguage", "de-DE", LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, u"German"},
                      InfoCase{"NativeLanguage", "de-DE", LOCALE_USER_DEFAULT, LOCALE_SNATIVELANGNAME, u"Deutsch"},
                      InfoCase{"Decimal", "de-DE", LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, u","},
                      InfoCase{"List", "de-DE", LOCALE_USER_DEFAULT, LOCALE_SLIST, u";"}),
    NameOfCase());

// Locales named by number answer for themselves, whatever the device's locale.
INSTANTIATE_TEST_SUITE_P(
    ByNumber, LocaleInfo,
    ::testing::Values(InfoCase{"GermanOnEnglishDevice", "en-US", 0x0407, LOCALE_SDAYNAME1, u"Montag"},
                      InfoCase{"GermanWithSortBits", "en-US", 0x00010407, LOCALE_SDAYNAME1, u"Montag"},
                      InfoCase{"FrenchShortDate", "en-US", 0x040C, LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
                      InfoCase{"FrenchMonday", "en-US", 0x040C, LOCALE_SDAYNAME1, u"lundi"},
                      InfoCase{"BritishShortDate", "en-US", 0x0809, LOCALE_SSHORTDATE, u"dd/MM/yyyy"},
                      InfoCase{"BritishTime", "en-US", 0x0809, LOCALE_STIMEFORMAT, u"HH:mm:ss"},
                      InfoCase{"EnglishOnGermanDevice", "de-DE", 0x0409, LOCALE_SSHORTDATE, u"M/d/yyyy"},
                      // A locale without data of its own reads as en-US.
                      InfoCase{"NoDataFallsBack", "xx-YY", LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1, u"Monday"},
                      InfoCase{"NoDataShortDate", "xx-YY", LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, u"M/d/yyyy"}),
    NameOfCase());

// A locale name as it stands in the device configuration, with the number the platform must report
// for it.
struct LcidCase {
    std::string name;
    const char* deviceLocale;
    LCID lcid;
};

class DefaultLcid : public ::testing::TestWithParam<LcidCase> {
protected:
    TempDevice device;
};

// The user and system defaults follow the same setting, so both must give the same number.
TEST_P(DefaultLcid, IsThePlatformsNumberOfTheDeviceLocale)
{
    const LcidCase& c = GetParam();
    device::SetConfig("locale", c.deviceLocale);
    EXPECT_EQ(GetUserDefaultLCID(), c.lcid);
    EXPECT_EQ(GetSystemDefaultLCID(), c.lcid);
    // The language is the low 16 bits of a locale number; the sort order sits above them.
    EXPECT_EQ(GetUserDefaultLangID(), static_cast<LANGID>(c.lcid & 0xFFFF));
}

// "de_DE" is read like "de-DE". The last two rows differ: xx-YY takes the number of en-US, 0x0409,
// while de-LU is reported as LOCALE_CUSTOM_DEFAULT.
INSTANTIATE_TEST_SUITE_P(Locales, DefaultLcid,
                         ::testing::Values(LcidCase{"EnUs", "en-US", 0x0409}, LcidCase{"DeDe", "de-DE", 0x0407},
                                           LcidCase{"FrFr", "fr-FR", 0x040C}, LcidCase{"EnGb", "en-GB", 0x0809},
                                           LcidCase{"Underscore", "de_DE", 0x0407},
                                           LcidCase{"NoDataIsEnUs", "xx-YY", 0x0409},
                                           LcidCase{"NoNumberIsCustom", "de-LU", LOCALE_CUSTOM_DEFAULT}),
                         NameOfCase());

// Sets no locale, so the tests below rely on a new device answering in English.
class LocaleInfoBuffer : public ::testing::Test {
protected:
    TempDevice device;
};

TEST_F(LocaleInfoBuffer, LengthQueryAndShortBuffer)
{
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1, nullptr, 0), 7);  // "Monday" and terminator

    // Filled with 'x' to see whether a failing call writes anything.
    WCHAR buffer[7] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    SetLastError(0);
    // One character short: "Monday" needs 6 and the terminator makes 7. The call fails as a whole
    // and does not deliver a cut text, so the first element is still 'x'.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1, buffer, 6), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(buffer[0], u'x');

    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1, buffer, 7), 7);
    EXPECT_EQ(std::u16string(buffer), u"Monday");
}

TEST_F(LocaleInfoBuffer, NumberItemsAsDwords)
{
    // 99 is no weekday number, so the 6 expected below must come from the call.
    DWORD value = 99;
    // With LOCALE_RETURN_NUMBER the buffer receives a DWORD instead of text, but its size is still
    // counted in WCHARs: 4 bytes / 2 = 2, which is also the return value.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&value), sizeof(value) / sizeof(WCHAR)),
              2);
    EXPECT_EQ(value, 6u);
    SetLastError(0);
    // A day name has no numeric form, so asking for it as a number is an error of the flags, even
    // though the buffer is large enough.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1 | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPWSTR>(&value), 2),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

// Arguments of one failing call and the error it must leave.
struct FailureCase {
    std::string name;
    LCID locale;
    LCTYPE type;
    // False passes a null pointer while size is still handed over as given, which allows a size
    // without a buffer.
    bool buffer;
    int size;
    DWORD error;
};

class LocaleInfoFailure : public ::testing::TestWithParam<FailureCase> {
protected:
    TempDevice device;
};

TEST_P(LocaleInfoFailure, ReturnsZeroWithTheError)
{
    const FailureCase& c = GetParam();
    WCHAR buffer[64] = {};
    // Cleared first, so an error left by an earlier call cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(c.locale, c.type, c.buffer ? buffer : nullptr, c.size), 0);
    EXPECT_EQ(GetLastError(), c.error);
}

// An unknown item is reported as ERROR_INVALID_FLAGS, an unknown locale as
// ERROR_INVALID_PARAMETER. A null buffer is accepted with size 0, as the length query, so
// SizeWithoutBuffer passes 64 to be refused. NegativeSize has a real buffer, which leaves the size
// as the sole reason for the failure.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LocaleInfoFailure,
    ::testing::Values(FailureCase{"UnknownItem", LOCALE_USER_DEFAULT, 0x7777, true, 64, ERROR_INVALID_FLAGS},
                      FailureCase{"UnknownLocale", 0x1234, LOCALE_SDAYNAME1, true, 64, ERROR_INVALID_PARAMETER},
                      FailureCase{"SizeWithoutBuffer", LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1, false, 64,
                                  ERROR_INVALID_PARAMETER},
                      FailureCase{"NegativeSize", LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1, true, -1,
                                  ERROR_INVALID_PARAMETER}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
