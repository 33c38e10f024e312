/*
 * Checks the memory layout and lifetime rules of BSTR strings: a 32-bit byte count sits directly
 * before the first character, and a zero follows the last. Lengths come from that count and not
 * from a search for the zero, so embedded zeros survive.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "windows.h"

namespace {

std::uint32_t LengthPrefix(BSTR text)
{
    std::uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const char*>(text) - sizeof(prefix), sizeof(prefix));
    return prefix;
}

TEST(Bstr, ByteLengthPrecedesTheTerminatedCharacters)
{
    BSTR text = SysAllocString(u"Grüße");
    ASSERT_NE(text, nullptr);
    // Five UTF-16 units of two bytes each make 10; the terminator is not counted.
    EXPECT_EQ(LengthPrefix(text), 10u);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(SysStringByteLen(text), 10u);
    EXPECT_EQ(std::u16string(text), u"Grüße");
    SysFreeString(text);
}

TEST(Bstr, LengthFormKeepsEmbeddedZerosAndZeroesWithoutSource)
{
    const WCHAR withZero[] = {u'a', 0, u'b'};
    BSTR text = SysAllocStringLen(withZero, 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(std::u16string(text, 3), std::u16string(withZero, 3));
    EXPECT_EQ(text[3], 0);
    SysFreeString(text);

    BSTR blank = SysAllocStringLen(nullptr, 4);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(SysStringLen(blank), 4u);
    // The bound includes index 4, the terminator after the four blank characters.
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(blank[i], 0);
    SysFreeString(blank);
}

TEST(Bstr, NullAndForeignPointers)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);

    // A text of our own with readable bytes before it is no BSTR: it is not
    // freed (ASan would report it) and has no length.
    std::array<WCHAR, 16> foreign{};
    // Starting at element 8 leaves 16 zeroed bytes in front, so looking for a prefix there stays
    // inside the array.
    BSTR notBstr = foreign.data() + 8;
    EXPECT_EQ(SysStringLen(notBstr), 0u);
    SysFreeString(notBstr);
}

}  // namespace
