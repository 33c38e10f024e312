/*
 * Checks the text form of GUIDs and the creation of random ones. The text is always 38 characters
 * plus a terminator, hence the 39 that recurs here.
 */
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <set>
#include <string>

#include "windows.h"
#include "kernel/Unicode.h"

namespace {

std::string GuidText(const GUID& guid)
{
    std::array<WCHAR, 39> buffer{};
    EXPECT_EQ(StringFromGUID2(guid, buffer.data(), static_cast<int>(buffer.size())), 39);
    return nimbrel::kernel::ToUtf8(buffer.data());
}

TEST(Guid, RegistryFormIsBracedUpperCase)
{
    // The first three fields print as numbers, the last eight bytes in array order with a dash
    // after the second.
    const GUID known = {0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    EXPECT_EQ(GuidText(known), "{0123ABCD-4567-89EF-FEDC-BA9876543210}");
    EXPECT_EQ(GuidText(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}");
}

TEST(Guid, BufferBelow39IsRefusedUntouched)
{
    std::array<WCHAR, 39> buffer;
    buffer.fill(u'#');
    // One element too few returns 0 and writes nothing, not even a shortened text.
    EXPECT_EQ(StringFromGUID2(IID_IUnknown, buffer.data(), 38), 0);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(StringFromGUID2(IID_IUnknown, nullptr, 39), 0);
}

TEST(Guid, CreatedGuidsAreRandomVersion4AndDistinct)
{
    // The third group must start with the version digit 4, and the fourth with 8, 9, A or B, whose
    // top two bits are the variant 10.
    const std::regex version4("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        GUID guid{};
        ASSERT_EQ(CoCreateGuid(&guid), S_OK);
        const std::string text = GuidText(guid);
        EXPECT_TRUE(std::regex_match(text, version4)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

}  // namespace
