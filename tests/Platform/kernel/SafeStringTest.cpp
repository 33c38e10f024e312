/*
 * Checks the strsafe copy, append, length and print functions against tables of cases. For copying
 * and appending, each case fills a buffer with a marker character, lays the initial text over it,
 * runs one operation and compares the result code, the text and the markers beyond the stated
 * size. Sizes count characters in the Cch functions and bytes in the Cb functions, so the same
 * number means half the room in the latter. Length cases follow the same pattern without a
 * destination, and a last group passes null destinations.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "strsafe.h"
#include "support/CaseName.h"

namespace {

enum class Operation { CchCopy, CchCopyN, CbCopy, CchCat, CchCatN, CbCat };

struct CopyCase {
    const char* name;
    Operation operation;
    const WCHAR* initial;  // what the destination holds before; null: no terminator at all
    std::size_t size;      // cch or cb, as the operation counts
    const WCHAR* source;
    std::size_t count;  // for the N forms
    HRESULT result;
    const WCHAR* expected;  // the destination's text after

    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // its raw bytes.
    friend void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }
};

constexpr std::size_t BufferLength = 16;
constexpr WCHAR Sentinel = u'#';
// A null initial text leaves the whole buffer filled with markers, so an append finds no
// terminator within its size.
constexpr const WCHAR* Unterminated = nullptr;

class SafeCopy : public ::testing::TestWithParam<CopyCase> {};

HRESULT RunOperation(const CopyCase& c, WCHAR* dest)
{
    switch (c.operation) {
    case Operation::CchCopy:
        return StringCchCopyW(dest, c.size, c.source);
    case Operation::CchCopyN:
        return StringCchCopyNW(dest, c.size, c.source, c.count);
    case Operation::CbCopy:
        return StringCbCopyW(dest, c.size, c.source);
    case Operation::CchCat:
        return StringCchCatW(dest, c.size, c.source);
    case Operation::CchCatN:
        return StringCchCatNW(dest, c.size, c.source, c.count);
    case Operation::CbCat:
        return StringCbCatW(dest, c.size, c.source);
    }
    // Reached only for a value outside the enumeration. No case expects E_FAIL, so it would show
    // as a failure.
    return E_FAIL;
}

// Characters the operation may touch: a size above the buffer is only
// used by cases that must not write at all.
std::size_t Writable(const CopyCase& c)
{
    const bool bytes = c.operation == Operation::CbCopy || c.operation == Operation::CbCat;
    // Byte sizes are rounded down to whole characters: 8 bytes give 4, and 1 byte gives 0, so
    // nothing may be written.
    const std::size_t chars = bytes ? c.size / sizeof(WCHAR) : c.size;
    // AboveMax is cut to 16, which leaves the marker loop nothing to check; those cases rely on
    // the text comparison.
    return chars < BufferLength ? chars : BufferLength;
}

TEST_P(SafeCopy, ResultAndDestination)
{
    const CopyCase& c = GetParam();
    std::array<WCHAR, BufferLength + 1> buffer;
    buffer.fill(Sentinel);
    const std::u16string initial(c.initial ? c.initial : u"");
    std::copy(initial.begin(), initial.end(), buffer.begin());
    if (c.initial)
        buffer[initial.size()] = 0;

    EXPECT_EQ(RunOperation(c, buffer.data()), c.result);
    // Compares as many characters as the expected text has. Reading up to a terminator would run
    // off the buffer in the unterminated case, which expects "####".
    EXPECT_EQ(std::u16string(buffer.data(), std::u16string(c.expected).size()), c.expected);
    // Nothing is written past the destination's size.
    for (std::size_t i = Writable(c); i < BufferLength; ++i) {
        // Places up to initial.size() hold the initial text and its terminator, not markers. In
        // CopySizeOne, with "xy" and size 1, indexes 1 and 2 are skipped and 3 to 15 are checked.
        if (i > initial.size()) {
            EXPECT_EQ(buffer[i], Sentinel) << "written at " << i;
        }
    }
}

const HRESULT Insufficient = STRSAFE_E_INSUFFICIENT_BUFFER;
const HRESULT Invalid = STRSAFE_E_INVALID_PARAMETER;
// The cast comes before the addition, so the sum is formed in size_t and cannot overflow a signed
// int.
constexpr std::size_t AboveMax = static_cast<std::size_t>(STRSAFE_MAX_CCH) + 1;

// Insufficient still leaves as much text as fits: "ab" plus "cde" in 5 characters gives "abcd" and
// a terminator. Invalid leaves the destination alone when the size is zero or above the maximum.
// With a usable size, a copy with a null source or an excessive count empties it, while an append
// with a null source keeps the old text.
INSTANTIATE_TEST_SUITE_P(Strsafe, SafeCopy,
    ::testing::Values(CopyCase{"CopyFitsExactly", Operation::CchCopy, u"", 4, u"abc", 0, S_OK, u"abc"},
        CopyCase{"CopyOneTooLong", Operation::CchCopy, u"", 4, u"abcd", 0, Insufficient, u"abc"},
        CopyCase{"CopySizeOne", Operation::CchCopy, u"xy", 1, u"abc", 0, Insufficient, u""},
        CopyCase{"CopySizeZeroLeavesDestination", Operation::CchCopy, u"xy", 0, u"abc", 0, Invalid, u"xy"},
        CopyCase{"CopySizeAboveMax", Operation::CchCopy, u"xy", AboveMax, u"abc", 0, Invalid, u"xy"},
        CopyCase{"CopyNullSourceEmpties", Operation::CchCopy, u"xy", 4, nullptr, 0, Invalid, u""},
        CopyCase{"CopyNStopsAtCount", Operation::CchCopyN, u"", 8, u"abcdef", 3, S_OK, u"abc"},
        CopyCase{"CopyNStopsAtTerminator", Operation::CchCopyN, u"", 8, u"ab", 6, S_OK, u"ab"},
        CopyCase{"CopyNOneTooLong", Operation::CchCopyN, u"", 3, u"abcdef", 3, Insufficient, u"ab"},
        CopyCase{"CopyNCountAboveMax", Operation::CchCopyN, u"xy", 4, u"ab", AboveMax, Invalid, u""},
        CopyCase{"CbCopyFitsExactly", Operation::CbCopy, u"", 8, u"abc", 0, S_OK, u"abc"},
        CopyCase{"CbCopyOneTooLong", Operation::CbCopy, u"", 8, u"abcd", 0, Insufficient, u"abc"},
        CopyCase{"CbCopyOddByteHoldsNothing", Operation::CbCopy, u"xy", 1, u"a", 0, Invalid, u"xy"},
        CopyCase{"CatFitsExactly", Operation::CchCat, u"ab", 5, u"cd", 0, S_OK, u"abcd"},
        CopyCase{"CatOneTooLong", Operation::CchCat, u"ab", 5, u"cde", 0, Insufficient, u"abcd"},
        CopyCase{"CatEmptyOntoFull", Operation::CchCat, u"abcd", 5, u"", 0, S_OK, u"abcd"},
        CopyCase{"CatOntoUnterminated", Operation::CchCat, Unterminated, 4, u"x", 0, Invalid, u"####"},
        CopyCase{"CatSizeZero", Operation::CchCat, u"ab", 0, u"c", 0, Invalid, u"ab"},
        CopyCase{"CatNullSource", Operation::CchCat, u"ab", 5, nullptr, 0, Invalid, u"ab"},
        CopyCase{"CatNStopsAtCount", Operation::CchCatN, u"ab", 8, u"cdef", 2, S_OK, u"abcd"},
        CopyCase{"CatNOneTooLong", Operation::CchCatN, u"ab", 4, u"cdef", 2, Insufficient, u"abc"},
        CopyCase{"CbCatOneTooLong", Operation::CbCat, u"a", 6, u"bc", 0, Insufficient, u"ab"}),
    nimbrel::test::NameOfCase());

TEST(SafeString, NullDestinationIsRefusedByEveryFunction)
{
    // Starts at 99 so that the final check proves the length function wrote 0 despite failing.
    std::size_t length = 99;
    EXPECT_EQ(StringCchCopyW(nullptr, 4, u"a"), Invalid);
    EXPECT_EQ(StringCchCopyNW(nullptr, 4, u"a", 1), Invalid);
    EXPECT_EQ(StringCbCopyW(nullptr, 8, u"a"), Invalid);
    EXPECT_EQ(StringCchCatW(nullptr, 4, u"a"), Invalid);
    EXPECT_EQ(StringCchCatNW(nullptr, 4, u"a", 1), Invalid);
    EXPECT_EQ(StringCbCatW(nullptr, 8, u"a"), Invalid);
    EXPECT_EQ(StringCchPrintfW(nullptr, 4, u"%d", 1), Invalid);
    EXPECT_EQ(StringCbPrintfW(nullptr, 8, u"%d", 1), Invalid);
    EXPECT_EQ(StringCchLengthW(nullptr, 4, &length), Invalid);
    EXPECT_EQ(length, 0u);
}

struct LengthCase {
    const char* name;
    // Selects StringCbLengthW, which makes both max and length count bytes.
    bool bytes;
    const WCHAR* text;
    std::size_t max;
    HRESULT result;
    std::size_t length;

    friend void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }
};

class SafeLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SafeLength, ResultAndLength)
{
    const LengthCase& c = GetParam();
    // No case expects 99, so a length that was never written is noticed; failing cases must set it
    // to 0.
    std::size_t length = 99;
    const HRESULT result = c.bytes ? StringCbLengthW(c.text, c.max, &length) : StringCchLengthW(c.text, c.max, &length);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(length, c.length);
}

// The maximum must include the terminator, while the length leaves it out. "abc" needs 4
// characters or 8 bytes and reports 3 or 6. With 7 bytes only three whole characters fit, so the
// terminator lies outside and the call fails.
INSTANTIATE_TEST_SUITE_P(Strsafe, SafeLength,
    ::testing::Values(LengthCase{"TerminatorWithinMax", false, u"abc", 4, S_OK, 3},
        LengthCase{"TerminatorJustBeyondMax", false, u"abc", 3, Invalid, 0},
        LengthCase{"MaxZero", false, u"", 0, Invalid, 0}, LengthCase{"MaxAboveLimit", false, u"a", AboveMax, Invalid, 0},
        LengthCase{"BytesWithinMax", true, u"abc", 8, S_OK, 6}, LengthCase{"BytesJustBeyondMax", true, u"abc", 7, Invalid, 0}),
    nimbrel::test::NameOfCase());

}  // namespace
