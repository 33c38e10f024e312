/*
 * Checks wide-character C runtime functions on 16-bit text: number parsing and printing,
 * comparison, search, copying and character classes. Parsing runs from a table of cases through a
 * single test body that looks at the value, the end pointer and errno together. The other tests
 * call the functions directly on literals and local buffers, and depend on neither each other nor
 * any order. Much of what they pin down lies at the edges: 32-bit limits, null arguments, missing
 * terminators and letters outside ASCII.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>

#include "windows.h"
#include "support/CaseName.h"

namespace {

enum class Parser { Wcstol, Wcstoul };

struct NumberCase {
    const char* name;
    Parser parser;
    const WCHAR* text;
    int base;
    long long value;
    // Counted from the start of the text, so leading spaces and the sign are included: "  -123abc"
    // gives 2 + 1 + 3 = 6.
    std::ptrdiff_t end;  // characters consumed
    bool outOfRange;

    // gtest finds this through the argument's type and shows the case's name in messages instead
    // of the raw bytes of the structure.
    friend void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }
};

class NumberParsing : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberParsing, ValueEndAndRange)
{
    const NumberCase& c = GetParam();
    WCHAR* end = nullptr;
    // Parsing sets errno on a range error but doesn't clear it on success, so a value left from
    // earlier would look like an overflow.
    errno = 0;
    // long long holds both result types without loss, so an unsigned 4294967295 is not confused
    // with -1.
    const long long value = c.parser == Parser::Wcstol ? static_cast<long long>(wcstol(c.text, &end, c.base))
                                                       : static_cast<long long>(wcstoul(c.text, &end, c.base));
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(end - c.text, c.end);
    EXPECT_EQ(errno == ERANGE, c.outOfRange);
}

// In "0xg" no hexadecimal digit follows the prefix, so only the 0 is read and the end is 1.
// Without any digits the end goes back to the very start, before the spaces. "zz" in base 36 is 35
// * 36 + 35 = 1295. A minus sign is accepted for unsigned parsing and negates modulo 2^32, so "-1"
// gives 4294967295 and is no range error.
INSTANTIATE_TEST_SUITE_P(WideCrt, NumberParsing,
    ::testing::Values(NumberCase{"SpaceSignDigitsThenText", Parser::Wcstol, u"  -123abc", 10, -123, 6, false},
        NumberCase{"HexPrefixWithBaseZero", Parser::Wcstol, u"0x1F", 0, 31, 4, false},
        NumberCase{"BarePrefixIsZero", Parser::Wcstol, u"0xg", 16, 0, 1, false},
        NumberCase{"OctalWithBaseZero", Parser::Wcstol, u"077", 0, 63, 3, false},
        NumberCase{"Base36", Parser::Wcstol, u"zz", 36, 1295, 2, false},
        NumberCase{"NoDigitsConsumesNothing", Parser::Wcstol, u"  abc", 10, 0, 0, false},
        NumberCase{"BadBase", Parser::Wcstol, u"12", 1, 0, 0, false},
        // LONG is 32 bits on the device.
        NumberCase{"LongMaximumClamps", Parser::Wcstol, u"2147483648", 10, 2147483647, 10, true},
        NumberCase{"LongMinimumClamps", Parser::Wcstol, u"-2147483649", 10, -2147483647LL - 1, 11, true},
        NumberCase{"LongMinimumFits", Parser::Wcstol, u"-2147483648", 10, -2147483647LL - 1, 11, false},
        NumberCase{"UnsignedMaximum", Parser::Wcstoul, u"4294967295", 10, 4294967295LL, 10, false},
        NumberCase{"UnsignedClamps", Parser::Wcstoul, u"4294967296", 10, 4294967295LL, 10, true},
        NumberCase{"UnsignedMinusNegates", Parser::Wcstoul, u"-1", 10, 4294967295LL, 2, false}),
    nimbrel::test::NameOfCase());

TEST(WideCrt, DecimalShortcutsClampAndStop)
{
    EXPECT_EQ(_wtoi(u" 42x"), 42);
    // Far below the 32-bit range: the result stops at the minimum and does not wrap. The minimum
    // is written as a subtraction because 2147483648 doesn't fit in an int.
    EXPECT_EQ(_wtoi(u"-99999999999"), -2147483647 - 1);
    EXPECT_EQ(_wtol(u"+17"), 17);
    EXPECT_EQ(_wtoi64(u"-9000000000"), -9000000000LL);
    EXPECT_EQ(_wtoi(u"x"), 0);
    EXPECT_EQ(_wtoi(nullptr), 0);
}

TEST(WideCrt, NumbersToText)
{
    // Room for the 64 binary digits of the widest value plus a terminator, with one unit to spare.
    std::array<WCHAR, 66> buffer{};
    EXPECT_EQ(std::u16string(_itow(-255, buffer.data(), 10)), u"-255");
    // Only base 10 shows a minus sign; other bases print the bit pattern. -1 is therefore eight
    // f's at 32 bits and sixteen at 64 bits.
    EXPECT_EQ(std::u16string(_itow(-1, buffer.data(), 16)), u"ffffffff");
    EXPECT_EQ(std::u16string(_ltow(255, buffer.data(), 2)), u"11111111");
    EXPECT_EQ(std::u16string(_ultow(4294967295u, buffer.data(), 10)), u"4294967295");
    EXPECT_EQ(std::u16string(_i64tow(-1, buffer.data(), 16)), u"ffffffffffffffff");
    EXPECT_EQ(std::u16string(_ui64tow(0, buffer.data(), 10)), u"0");
}

TEST(WideCrt, ComparisonsOrderByUnitAndFoldCase)
{
    EXPECT_EQ(wcscmp(u"abc", u"abc"), 0);
    EXPECT_LT(wcscmp(u"ab", u"abc"), 0);
    // Units compare unsigned: U+FF00 sorts after 'a'.
    EXPECT_GT(wcscmp(u"\xFF00", u"a"), 0);
    EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_EQ(_wcsicmp(u"ÄBC", u"äbc"), 0);
    // Proves the folding: by plain unit values 'a' (0x61) would sort after 'B' (0x42).
    EXPECT_LT(_wcsicmp(u"apple", u"BANANA"), 0);
    EXPECT_EQ(_wcsnicmp(u"abcX", u"ABCy", 3), 0);
    EXPECT_NE(_wcsnicmp(u"abcX", u"ABCy", 4), 0);
    EXPECT_EQ(_wcsicmp(nullptr, u"a"), _NLSCMPERROR);
}

TEST(WideCrt, Searches)
{
    const WCHAR* text = u"a;b;c";
    EXPECT_EQ(wcschr(text, u';'), text + 1);
    EXPECT_EQ(wcsrchr(text, u';'), text + 3);
    // The terminator counts as part of the text, so searching for it finds the end at index 5.
    EXPECT_EQ(wcschr(text, u'\0'), text + 5);
    EXPECT_EQ(wcschr(text, u'x'), nullptr);
    EXPECT_EQ(wcsstr(text, u"b;c"), text + 2);
    EXPECT_EQ(wcsstr(text, u""), text);
    EXPECT_EQ(wcsstr(text, u"c;"), nullptr);
    WCHAR writable[] = u"key=value";
    // Searching writable text gives a writable pointer. Putting a terminator over the '=' cuts the
    // text down to "key".
    WCHAR* equals = wcschr(writable, u'=');
    ASSERT_NE(equals, nullptr);
    *equals = 0;
    EXPECT_EQ(wcslen(writable), 3u);
}

TEST(WideCrt, CopiesBoundAndTerminateAsInC)
{
    std::array<WCHAR, 8> buffer;
    buffer.fill(u'#');
    wcsncpy(buffer.data(), u"ab", 5);
    // wcsncpy pads with zeros up to the count, here three after "ab", and leaves the sixth unit
    // alone. The explicit lengths are needed because the zeros would otherwise end both strings
    // early.
    EXPECT_EQ(std::u16string(buffer.data(), 6), std::u16string(u"ab\0\0\0#", 6));
    buffer.fill(u'#');
    wcsncpy(buffer.data(), u"abcdef", 3);
    // When the source is as long as the count or longer, no terminator is written. The text may
    // then only be read with a length, as here.
    EXPECT_EQ(std::u16string(buffer.data(), 4), u"abc#");

    wcscpy(buffer.data(), u"ab");
    // Unlike wcsncpy, wcsncat adds a terminator after the two characters it takes, so the buffer
    // needs room for one more than the count.
    wcsncat(buffer.data(), u"cdef", 2);
    EXPECT_EQ(std::u16string(buffer.data()), u"abcd");
    wcscat(buffer.data(), u"e");
    EXPECT_EQ(std::u16string(buffer.data()), u"abcde");

    WCHAR* copy = _wcsdup(u"heap");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::u16string(copy), u"heap");
    // The copy belongs to the caller and comes from the C heap, so it goes back through free, not
    // delete.
    std::free(copy);
    EXPECT_EQ(_wcsdup(nullptr), nullptr);
}

TEST(WideCrt, CharacterClassesCoverUnicode)
{
    EXPECT_EQ(towlower(u'Ä'), u'ä');
    EXPECT_EQ(towupper(u'é'), u'É');
    EXPECT_EQ(towlower(u'7'), u'7');
    EXPECT_TRUE(iswdigit(u'7'));
    EXPECT_FALSE(iswdigit(u'x'));
    EXPECT_TRUE(iswspace(u'\t'));
    // U+3000 is the ideographic space: the classes must know more than the ASCII blanks.
    EXPECT_TRUE(iswspace(u'\x3000'));
    EXPECT_FALSE(iswspace(u'a'));
    EXPECT_TRUE(iswalpha(u'ж'));
    EXPECT_FALSE(iswalpha(u'1'));
}

}  // namespace
