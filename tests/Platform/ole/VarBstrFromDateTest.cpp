/*
 * Checks the text VarBstrFromDate makes of a date under the device's configured locale, and the
 * arguments it refuses. Each table row sets the locale on a temporary device, converts one value
 * and compares the whole string. The locale has to be set before the call, since the conversion is
 * asked for the user's default.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "device/Config.h"
#include "windows.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace {

struct DateTextCase {
    const char* name;
    const char* locale;
    DATE date;
    ULONG flags;
    const WCHAR* expected;

    // Defined inside the case type so that argument-dependent lookup finds it and a failure prints
    // the name.
    friend void PrintTo(const DateTextCase& c, std::ostream* out) { *out << c.name; }
};

class DateText : public ::testing::TestWithParam<DateTextCase> {
protected:
    nimbrel::test::TempDevice device;
};

TEST_P(DateText, LocaleShortDateAndTime)
{
    nimbrel::device::SetConfig("locale", GetParam().locale);
    BSTR text = nullptr;
    ASSERT_EQ(VarBstrFromDate(GetParam().date, LOCALE_USER_DEFAULT, GetParam().flags, &text), S_OK);
    ASSERT_NE(text, nullptr);
    // Built from the BSTR's own length, so a wrong stored length fails as well as wrong
    // characters.
    EXPECT_EQ(std::u16string(text, SysStringLen(text)), GetParam().expected);
    SysFreeString(text);
}

// With no flags, a zero fraction drops the time and a zero whole part drops the date; 0.0 has both
// and gives the time.
INSTANTIATE_TEST_SUITE_P(OleAutomation, DateText,
    ::testing::Values(DateTextCase{"DateAndTime", "en-US", 39507.5, 0, u"2/29/2008 12:00:00 PM"},
        DateTextCase{"MidnightIsDateAlone", "en-US", 39507.0, 0, u"2/29/2008"},
        DateTextCase{"DayZeroIsTimeAlone", "en-US", 0.75, 0, u"6:00:00 PM"},
        DateTextCase{"DayZeroMidnight", "en-US", 0.0, 0, u"12:00:00 AM"},
        DateTextCase{"BeforeDayZero", "en-US", -1.25, 0, u"12/29/1899 6:00:00 AM"},
        DateTextCase{"RoundedToTheSecond", "en-US", 39507.5 + 0.6 / 86400, 0, u"2/29/2008 12:00:01 PM"},
        DateTextCase{"DateValueOnly", "en-US", 39507.5, VAR_DATEVALUEONLY, u"2/29/2008"},
        DateTextCase{"TimeValueOnly", "en-US", 39507.5, VAR_TIMEVALUEONLY, u"12:00:00 PM"},
        DateTextCase{"GermanLocale", "de-DE", 39507.75, 0, u"29.02.2008 18:00:00"}),
    nimbrel::test::NameOfCase());

TEST(DateTextErrors, RefusedWithoutAText)
{
    nimbrel::test::TempDevice device;
    // A non-null start value, so the null check below proves that a refusal clears the output.
    BSTR text = reinterpret_cast<BSTR>(0x1);
    EXPECT_EQ(VarBstrFromDate(3000000.0, LOCALE_USER_DEFAULT, 0, &text), E_INVALIDARG);
    EXPECT_EQ(text, nullptr);
    // The two flags exclude each other, so asking for both is an error and not an empty text.
    EXPECT_EQ(VarBstrFromDate(1.0, LOCALE_USER_DEFAULT, VAR_DATEVALUEONLY | VAR_TIMEVALUEONLY, &text), E_INVALIDARG);
    EXPECT_EQ(VarBstrFromDate(1.0, LOCALE_USER_DEFAULT, 0, nullptr), E_INVALIDARG);
}

}  // namespace
