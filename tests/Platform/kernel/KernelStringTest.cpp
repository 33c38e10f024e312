/*
 * Checks the lstr functions: copying and appending within a buffer, how they answer null texts,
 * and comparison by the rules of the locale instead of by code unit.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "windows.h"
#include "support/TempDevice.h"

namespace {

TEST(KernelString, CopiesAndAppendsRefuseNullTexts)
{
    std::array<WCHAR, 8> buffer;
    buffer.fill(u'#');
    // The limit of 4 includes the terminator, so three characters are copied.
    EXPECT_EQ(lstrcpynW(buffer.data(), u"abcdef", 4), buffer.data());
    EXPECT_EQ(std::u16string(buffer.data()), u"abc");
    EXPECT_EQ(buffer[4], u'#');
    EXPECT_EQ(lstrcatW(buffer.data(), u"de"), buffer.data());
    EXPECT_EQ(lstrlenW(buffer.data()), 5);
    EXPECT_EQ(lstrcpyW(buffer.data(), u"x"), buffer.data());
    EXPECT_EQ(std::u16string(buffer.data()), u"x");

    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrcpyW(buffer.data(), nullptr), nullptr);
    EXPECT_EQ(lstrcatW(nullptr, u"a"), nullptr);
    // With a limit of 0 nothing is written, not even a terminator, so "x" from the earlier copy
    // survives all the refused calls.
    EXPECT_EQ(lstrcpynW(buffer.data(), u"abc", 0), buffer.data());
    EXPECT_EQ(std::u16string(buffer.data()), u"x");
}

TEST(KernelString, ComparisonsFollowTheUserLocale)
{
    nimbrel::test::TempDevice device;
    // By code unit 'B' comes before 'a'; in the locale's order it does not.
    EXPECT_LT(lstrcmpW(u"apple", u"Banana"), 0);
    EXPECT_GT(wcscmp(u"apple", u"Banana"), 0);
    EXPECT_EQ(lstrcmpW(u"same", u"same"), 0);
    EXPECT_NE(lstrcmpW(u"a", u"A"), 0);
    EXPECT_EQ(lstrcmpiW(u"ÄPFEL", u"äpfel"), 0);
    EXPECT_GT(lstrcmpiW(u"Zebra", u"apple"), 0);
    // Null equals null and sorts before a text.
    EXPECT_EQ(lstrcmpW(nullptr, nullptr), 0);
    EXPECT_LT(lstrcmpW(nullptr, u"a"), 0);
    EXPECT_GT(lstrcmpiW(u"a", nullptr), 0);
}

}  // namespace
