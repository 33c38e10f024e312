/*
 * Checks the wide printf family of the platform: which text each conversion gives, and what
 * happens when the text does not fit. Conversions are table rows run through a Formatter, which
 * sends one argument list to the entry chosen for it and turns the differing return values into an
 * HRESULT. Size limits and refused formats of the strsafe functions form a second table. The last
 * three tests cover the functions whose rules for length and terminator differ from those. Buffers
 * are filled with '#' beforehand, so a character written too far can be seen.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdarg>
#include <functional>
#include <ostream>
#include <string>

#include "strsafe.h"
#include "windows.h"
#include "support/CaseName.h"

namespace {

// The three ways into the platform's formatter. Each case is run through all
// of them: they must agree, because the program mixes them freely.
enum class Entry { StrsafeCch, Wsprintf, Swprintf };

// Lets a table row state its format and arguments once, as a call, while the test decides which
// function receives them. The outcome of the latest call is kept for Result(), because the call
// itself returns the text.
class Formatter {
public:
    explicit Formatter(Entry entry) : entry_(entry) {}

    std::u16string operator()(const WCHAR* format, ...)
    {
        std::array<WCHAR, 256> buffer;
        // With this fill, a terminator set too late shows up as '#' in the returned text.
        buffer.fill(u'#');
        va_list args;
        va_start(args, format);
        switch (entry_) {
        case Entry::StrsafeCch:
            result_ = StringCchVPrintfW(buffer.data(), buffer.size(), format, args);
            break;
        case Entry::Wsprintf:
            // This function and vswprintf return a count, negative on failure. Mapping that to
            // S_OK or E_FAIL lets the test compare all entries with S_OK.
            result_ = wvsprintfW(buffer.data(), format, args) < 0 ? E_FAIL : S_OK;
            break;
        case Entry::Swprintf:
            result_ = vswprintf(buffer.data(), buffer.size(), format, args) < 0 ? E_FAIL : S_OK;
            break;
        }
        va_end(args);
        // The conversion to std::u16string copies up to the terminator before the local buffer
        // goes away.
        return buffer.data();
    }

    HRESULT Result() const { return result_; }

private:
    Entry entry_;
    // Stays a failure until a call has been made, so a row that never calls the formatter cannot
    // pass.
    HRESULT result_ = E_UNEXPECTED;
};

// The call is stored as a function because number and types of the arguments differ from row to
// row, and a variadic call needs them written out.
struct FormatCase {
    const char* name;
    std::function<std::u16string(Formatter&)> format;
    const WCHAR* expected;

    // Found by GoogleTest through argument lookup, so a failing row is reported by its name.
    friend void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }
};

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, EveryEntryWritesExpectedText)
{
    // A new Formatter for each entry keeps the result of one from being taken for that of the
    // next. The entry number in the message tells which one disagreed.
    for (Entry entry : {Entry::StrsafeCch, Entry::Wsprintf, Entry::Swprintf}) {
        Formatter formatter(entry);
        EXPECT_EQ(GetParam().format(formatter), GetParam().expected) << "entry " << static_cast<int>(entry);
        EXPECT_EQ(formatter.Result(), S_OK) << "entry " << static_cast<int>(entry);
    }
}

// Typed null pointers, so that %s and %hs each receive a pointer of the kind they read.
const WCHAR* const NullText = nullptr;
const char* const NullNarrow = nullptr;
// Three characters and no terminator: a precision must keep %s inside them.
const WCHAR Unterminated[3] = {u'a', u'b', u'c'};

// Some rows need arithmetic. %hd keeps 16 bits: 70000 - 65536 = 4464, and 65537 becomes 1. A
// negative star width means left alignment, so -4 with 7 gives "7" and three spaces. A precision
// switches off zero padding, so %05.3d of 7 is two spaces and "007", and %.0d of 0 writes nothing.
// In NarrowTexts the bytes C3 A9 are UTF-8 for é.
INSTANTIATE_TEST_SUITE_P(Formatter, Format,
    ::testing::Values(FormatCase{"Decimal", [](Formatter& f) { return f(u"%d", -42); }, u"-42"},
        FormatCase{"IntegerMinimum", [](Formatter& f) { return f(u"%i", INT_MIN); }, u"-2147483648"},
        FormatCase{"UnsignedMaximum", [](Formatter& f) { return f(u"%u", 4294967295u); }, u"4294967295"},
        FormatCase{"HexLowerUpperAlternate", [](Formatter& f) { return f(u"%x %X %#x", 0xBEEFu, 0xBEEFu, 255u); },
            u"beef BEEF 0xff"},
        FormatCase{"Character", [](Formatter& f) { return f(u"[%c]", u'Z'); }, u"[Z]"},
        FormatCase{"Percent", [](Formatter& f) { return f(u"100%%"); }, u"100%"},
        // LONG and DWORD are 32 bits: %l reads 32 bits, not the host's long.
        FormatCase{"Long32Bits", [](Formatter& f) { return f(u"%ld %lu %lx", LONG(-5), DWORD(4000000000u), DWORD(0xDEADBEEF)); },
            u"-5 4000000000 deadbeef"},
        FormatCase{"SixtyFourBits",
            [](Formatter& f) { return f(u"%I64d %lld %I64u %llx", LONGLONG(-9000000000), LLONG_MIN, ULONGLONG(18446744073709551615u), ULONGLONG(0xABCDEF0123)); },
            u"-9000000000 -9223372036854775808 18446744073709551615 abcdef0123"},
        FormatCase{"Pointer", [](Formatter& f) { return f(u"%p", reinterpret_cast<void*>(0x1234ABCD)); }, u"000000001234ABCD"},
        FormatCase{"WideTexts", [](Formatter& f) { return f(u"%s|%ls", u"Grüße", u"Ω"); }, u"Grüße|Ω"},
        FormatCase{"NarrowTexts", [](Formatter& f) { return f(u"%hs|%S|%lS", "narrow", "caf\xC3\xA9", u"wide"); },
            u"narrow|café|wide"},
        FormatCase{"NullTexts", [](Formatter& f) { return f(u"%s %hs", NullText, NullNarrow); }, u"(null) (null)"},
        FormatCase{"Width", [](Formatter& f) { return f(u"[%5d][%-5d][%5s]", 42, 42, u"ab"); }, u"[   42][42   ][   ab]"},
        FormatCase{"ZeroPadKeepsSignFirst", [](Formatter& f) { return f(u"%05d %05x", -42, 0xAu); }, u"-0042 0000a"},
        FormatCase{"StarWidth", [](Formatter& f) { return f(u"[%*d][%*d]", 6, 42, -4, 7); }, u"[    42][7   ]"},
        FormatCase{"IntegerPrecision", [](Formatter& f) { return f(u"[%.3d][%8.3d][%05.3d][%.0d]", 7, 7, 7, 0); },
            u"[007][     007][  007][]"},
        FormatCase{"TextPrecision", [](Formatter& f) { return f(u"[%.2s][%.*s][%-6.1s]", u"abcdef", 3, u"abcdef", u"xyz"); },
            u"[ab][abc][x     ]"},
        FormatCase{"PrecisionBoundsUnterminatedText", [](Formatter& f) { return f(u"%.3s", Unterminated); }, u"abc"},
        FormatCase{"SignFlags", [](Formatter& f) { return f(u"%+d % d %+d", 5, 5, -5); }, u"+5  5 -5"},
        FormatCase{"ShortSizes", [](Formatter& f) { return f(u"%hd %hu", 70000, 65537); }, u"4464 1"},
        FormatCase{"RecipientText", [](Formatter& f) { return f(u"%s <%s>;", u"Ann Lee", u"+4912345"); }, u"Ann Lee <+4912345>;"},
        FormatCase{"Counter", [](Formatter& f) { return f(u"%d/%d", 17, 160); }, u"17/160"},
        FormatCase{"ValueName", [](Formatter& f) { return f(u"%s_%d", u"OneTimeMsg", 264); }, u"OneTimeMsg_264"}),
    nimbrel::test::NameOfCase());

// One bounded print. The function receives cch unchanged, and expected is the text left in the
// buffer afterwards, also when the call fails.
struct BoundCase {
    const char* name;
    // In characters for StringCchPrintfW, but in bytes for StringCbPrintfW: there 8 bytes hold
    // three characters and the terminator.
    std::size_t cch;
    std::function<HRESULT(WCHAR*, std::size_t)> print;
    HRESULT result;
    const WCHAR* expected;

    friend void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }
};

class FormatBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(FormatBound, ResultAndTerminatedText)
{
    std::array<WCHAR, 32> buffer;
    buffer.fill(u'#');
    // The buffer starts as the text "x", which separates two kinds of failure: a refused size
    // leaves "x" in place, a refused format leaves an empty text.
    buffer[0] = u'x';
    buffer[1] = 0;
    EXPECT_EQ(GetParam().print(buffer.data(), GetParam().cch), GetParam().result);
    EXPECT_EQ(std::u16string(buffer.data()), GetParam().expected);
    // Starts at the given size, or at 2 for smaller sizes, because the test itself wrote the first
    // two elements. For SizeAboveMax the start lies past the buffer and the loop does not run.
    for (std::size_t i = GetParam().cch < 2 ? 2 : GetParam().cch; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], u'#') << "written at " << i;
}

const HRESULT Insufficient = STRSAFE_E_INSUFFICIENT_BUFFER;
const HRESULT Invalid = STRSAFE_E_INVALID_PARAMETER;

// Text that is too long is cut and still terminated: 1234 in 4 characters leaves "123". The huge
// width must end at the buffer as well, giving seven spaces. A format refused halfway keeps
// nothing of what came before, so "a%fb" and "ab%n" both leave an empty text.
INSTANTIATE_TEST_SUITE_P(Strsafe, FormatBound,
    ::testing::Values(
        BoundCase{"FitsExactly", 4, [](WCHAR* b, std::size_t n) { return StringCchPrintfW(b, n, u"%s", u"abc"); }, S_OK, u"abc"},
        BoundCase{"OneTooLong", 4, [](WCHAR* b, std::size_t n) { return StringCchPrintfW(b, n, u"%d", 1234); }, Insufficient, u"123"},
        BoundCase{"SizeZero", 0, [](WCHAR* b, std::size_t n) { return StringCchPrintfW(b, n, u"%d", 1); }, Invalid, u"x"},
        BoundCase{"SizeAboveMax", std::size_t(STRSAFE_MAX_CCH) + 1,
            [](WCHAR* b, std::size_t n) { return StringCchPrintfW(b, n, u"%d", 1); }, Invalid, u"x"},
        BoundCase{"HugeWidthStopsAtBuffer", 8,
            [](WCHAR* b, std::size_t n) { return StringCchPrintfW(b, n, u"%2000000000d", 1); }, Insufficient, u"       "},
        BoundCase{"BytesOneTooLong", 8, [](WCHAR* b, std::size_t n) { return StringCbPrintfW(b, n, u"%s", u"abcd"); }, Insufficient,
            u"abc"},
        BoundCase{"FloatUnsupported", 16, [](WCHAR* b, std::size_t n) { return StringCchPrintfW(b, n, u"a%fb", 1.5); }, Invalid, u""},
        BoundCase{"WriteBackRefused", 16,
            [](WCHAR* b, std::size_t n) {
                // A real target for %n, so the refusal is due to the conversion and not to a bad
                // pointer.
                int count = 0;
                return StringCchPrintfW(b, n, u"ab%n", &count);
            },
            Invalid, u""},
        BoundCase{"TrailingPercent", 16, [](WCHAR* b, std::size_t n) { return StringCchPrintfW(b, n, u"50%"); }, Invalid, u""},
        BoundCase{"NullFormat", 16, [](WCHAR* b, std::size_t n) { return StringCchPrintfW(b, n, nullptr); }, Invalid, u""}),
    nimbrel::test::NameOfCase());

// wsprintfW takes no size, so the limit is a constant. The padded text of 1500 characters is cut
// to WSPRINTF_MAX_CCH - 1, the terminator takes the last place, and the element after it stays
// '#'.
TEST(Wsprintf, OutputStopsAtTheDeviceLimit)
{
    std::array<WCHAR, 2048> buffer;
    buffer.fill(u'#');
    EXPECT_EQ(wsprintfW(buffer.data(), u"%1500s", u"x"), WSPRINTF_MAX_CCH - 1);
    EXPECT_EQ(buffer[WSPRINTF_MAX_CCH - 1], 0);
    EXPECT_EQ(buffer[WSPRINTF_MAX_CCH], u'#');
    EXPECT_EQ(wsprintfW(buffer.data(), u"%s %d", u"n", 5), 3);
    EXPECT_EQ(std::u16string(buffer.data()), u"n 5");
}

// The size includes the terminator: 4 holds "123", while 1234 returns -1 and still leaves a
// terminated "123".
TEST(Swprintf, TruncationIsReportedAndTerminated)
{
    std::array<WCHAR, 8> buffer;
    buffer.fill(u'#');
    EXPECT_EQ(swprintf(buffer.data(), 4, u"%d", 123), 3);
    EXPECT_EQ(std::u16string(buffer.data()), u"123");
    EXPECT_EQ(swprintf(buffer.data(), 4, u"%d", 1234), -1);
    EXPECT_EQ(std::u16string(buffer.data()), u"123");
    EXPECT_EQ(buffer[4], u'#');
}

// Here the size counts characters without reserving one for the terminator. With size 4, "12" is
// terminated, "1234" fills all four places and returns 4, and "12345" returns -1 with its first
// four digits written.
TEST(Snwprintf, ExactFitHasNoTerminatorAndLongerFails)
{
    std::array<WCHAR, 8> buffer;
    buffer.fill(u'#');
    EXPECT_EQ(_snwprintf(buffer.data(), 4, u"%d", 12), 2);
    EXPECT_EQ(std::u16string(buffer.data()), u"12");
    buffer.fill(u'#');
    EXPECT_EQ(_snwprintf(buffer.data(), 4, u"%d", 1234), 4);
    // Read with an explicit length, as no terminator was written. The fifth character is the
    // untouched fill.
    EXPECT_EQ(std::u16string(buffer.data(), 5), u"1234#");
    buffer.fill(u'#');
    EXPECT_EQ(_snwprintf(buffer.data(), 4, u"%d", 12345), -1);
    EXPECT_EQ(std::u16string(buffer.data(), 5), u"1234#");
}

}  // namespace
