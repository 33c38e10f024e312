// CompareStringW: the locale's collation with and without the NORM_ flags,
// counted and terminated texts, and refused arguments.
#include <gtest/gtest.h>

#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::test {
namespace {

// Checks CompareStringW through tables of calls: one for results, one for refusals with their last
// error, and a test that changes the device's locale between two equal calls. Each table row is
// handed to a single call inside a test that owns a TempDevice, because LOCALE_USER_DEFAULT takes
// its collation from the device's configuration. Rows that name German or Swedish give the locale
// directly instead.
struct CompareCase {
    std::string name;
    LCID locale;
    DWORD flags;
    const char16_t* first;
    // A length of -1 means the text runs to its terminator; zero or more counts the characters to
    // compare.
    int firstLength;
    const char16_t* second;
    int secondLength;
    int expected;
};

class CompareStrings : public ::testing::TestWithParam<CompareCase> {
protected:
    TempDevice device;
};

TEST_P(CompareStrings, FollowsTheLocalesCollation)
{
    const CompareCase& c = GetParam();
    // The three CSTR_ results are all non-zero, since zero is kept for failure, so a refused call
    // cannot pass for a comparison.
    EXPECT_EQ(CompareStringW(c.locale, c.flags, c.first, c.firstLength, c.second, c.secondLength), c.expected);
}

constexpr LCID User = LOCALE_USER_DEFAULT;
constexpr LCID German = 0x0407;
constexpr LCID Swedish = 0x041D;

// The order is linguistic, not by character code: "abc" comes before "ABC", and "apple" before
// "Banana" because letters are weighed before case. Digits are plain characters, so "a2" follows
// "a10", as 2 is greater than 1. Ignoring case leaves the accent of the umlaut to decide, and it
// takes NORM_IGNORENONSPACE as well to make the texts equal. Counted texts stop early: "abX" and
// "abY" are equal over two characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, CompareStrings,
    ::testing::Values(
        CompareCase{"Less", User, 0, u"abc", -1, u"abd", -1, CSTR_LESS_THAN},
        CompareCase{"Greater", User, 0, u"abd", -1, u"abc", -1, CSTR_GREATER_THAN},
        CompareCase{"Equal", User, 0, u"abc", -1, u"abc", -1, CSTR_EQUAL},
        CompareCase{"PrefixIsLess", User, 0, u"abc", -1, u"abcd", -1, CSTR_LESS_THAN},
        CompareCase{"CaseCounts", User, 0, u"ABC", -1, u"abc", -1, CSTR_GREATER_THAN},
        CompareCase{"CaseIgnored", User, NORM_IGNORECASE, u"Anna Smith", -1, u"anna SMITH", -1, CSTR_EQUAL},
        CompareCase{"AlphabetBeforeCase", User, 0, u"apple", -1, u"Banana", -1, CSTR_LESS_THAN},
        CompareCase{"AccentCountsWithoutCase", User, NORM_IGNORECASE, u"M\u00fcller", -1, u"muller", -1,
                    CSTR_GREATER_THAN},
        CompareCase{"AccentAndCaseIgnored", User, NORM_IGNORECASE | NORM_IGNORENONSPACE, u"M\u00fcller", -1,
                    u"muller", -1, CSTR_EQUAL},
        CompareCase{"AccentIgnoredCaseCounts", User, NORM_IGNORENONSPACE, u"muller", -1, u"M\u00fcller", -1,
                    CSTR_LESS_THAN},
        CompareCase{"SymbolsIgnored", User, NORM_IGNORESYMBOLS, u"a-b.c", -1, u"abc", -1, CSTR_EQUAL},
        CompareCase{"SymbolsCount", User, 0, u"a-b.c", -1, u"abc", -1, CSTR_LESS_THAN},
        CompareCase{"WidthIgnored", User, NORM_IGNOREWIDTH, u"\uFF21\uFF22\uFF23", -1, u"ABC", -1, CSTR_EQUAL},
        CompareCase{"KanaTypeIgnored", User, NORM_IGNOREKANATYPE, u"\u30AB\u30CA", -1, u"\u304B\u306A", -1,
                    CSTR_EQUAL},
        CompareCase{"DigitsAreCharacters", User, 0, u"a2", -1, u"a10", -1, CSTR_GREATER_THAN},
        CompareCase{"CountedFirst", User, 0, u"abcdef", 3, u"abc", -1, CSTR_EQUAL},
        CompareCase{"CountedBoth", User, 0, u"abX", 2, u"abY", 2, CSTR_EQUAL},
        CompareCase{"ZeroLengthIsEmpty", User, 0, u"abc", 0, u"", -1, CSTR_EQUAL},
        CompareCase{"GermanUmlautBeforeZ", German, 0, u"\u00e4", -1, u"z", -1, CSTR_LESS_THAN},
        CompareCase{"SwedishUmlautAfterZ", Swedish, 0, u"\u00e4", -1, u"z", -1, CSTR_GREATER_THAN}),
    NameOfCase());

struct BadCompareCase {
    std::string name;
    LCID locale;
    DWORD flags;
    const char16_t* first;
    int firstLength;
    const char16_t* second;
    DWORD error;
};

class CompareStringRefusal : public ::testing::TestWithParam<BadCompareCase> {
protected:
    TempDevice device;
};

TEST_P(CompareStringRefusal, ReturnsZeroWithTheError)
{
    const BadCompareCase& c = GetParam();
    // Cleared first, so an error left by an earlier call cannot satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(CompareStringW(c.locale, c.flags, c.first, c.firstLength, c.second, -1), 0);
    EXPECT_EQ(GetLastError(), c.error);
}

// Each row has one wrong argument, so the error can be traced to it. A bad text, length or locale
// gives ERROR_INVALID_PARAMETER, while an unknown flag has its own code, ERROR_INVALID_FLAGS.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CompareStringRefusal,
    ::testing::Values(BadCompareCase{"NoFirstText", User, 0, nullptr, -1, u"a", ERROR_INVALID_PARAMETER},
                      BadCompareCase{"NoSecondText", User, 0, u"a", -1, nullptr, ERROR_INVALID_PARAMETER},
                      BadCompareCase{"LengthBelowMinusOne", User, 0, u"a", -2, u"a", ERROR_INVALID_PARAMETER},
                      BadCompareCase{"UnknownLocale", 0x1234, 0, u"a", -1, u"a", ERROR_INVALID_PARAMETER},
                      BadCompareCase{"UnknownFlag", User, 0x8, u"a", -1, u"a", ERROR_INVALID_FLAGS}),
    NameOfCase());

class CompareStringLocale : public ::testing::Test {
protected:
    TempDevice device;
};

TEST_F(CompareStringLocale, TheUserDefaultFollowsTheDeviceLocale)
{
    // The same call gives opposite results on either side of the change, so the user default must
    // be looked up again after SetConfig and not kept from the first call. Swedish places the
    // umlaut after z as a letter of its own; German sorts it with a.
    device::SetConfig("locale", "sv-SE");
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"\u00e4", -1, u"z", -1), CSTR_GREATER_THAN);
    device::SetConfig("locale", "de-DE");
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"\u00e4", -1, u"z", -1), CSTR_LESS_THAN);
}

}  // namespace
}  // namespace nimbrel::test
