// RegKey: type-checked reads, the string rules, and which key it holds after
// a failed open or create.
#include "app/RegKey.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace {

constexpr LPCWSTR TestKey = u"Software\\RegKeyTest";

// The vector starts as zeros, so copying just the characters leaves the terminator in place.
// u"abc" gives (3 + 1) * 2 = 8 bytes when terminated and 6 when not.
std::vector<BYTE> Bytes(std::u16string_view text, bool terminated)
{
    std::vector<BYTE> bytes((text.size() + (terminated ? 1 : 0)) * sizeof(WCHAR), 0);
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(WCHAR));
    return bytes;
}

// The bytes keep the machine's own order, as a REG_DWORD is stored through the platform call.
std::vector<BYTE> Dword(DWORD value)
{
    std::vector<BYTE> bytes(sizeof(value));
    std::memcpy(bytes.data(), &value, sizeof(value));
    return bytes;
}

class RegKeyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(key_.Create(HKEY_CURRENT_USER, TestKey, nullptr, 0, KEY_ALL_ACCESS, nullptr), 0); }

    // Writes through the platform call and not through RegKey, so that a test can store malformed
    // data: odd sizes, missing terminators, wrong types.
    void Plant(LPCWSTR name, DWORD type, const std::vector<BYTE>& bytes)
    {
        ASSERT_EQ(RegSetValueExW(key_.Handle(), name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), 0);
    }

    // Declared before key_, so it is built first and destroyed last: the key object does not
    // outlive the device it was opened on.
    nimbrel::test::TempDevice device_;
    RegKey key_;
};

// `capacity` is the buffer size passed in and `characters` the count expected back, both in
// characters with the terminator. A failed read is expected to give the count 0 and an empty text.
struct StringCase {
    std::string name;
    DWORD type;
    std::vector<BYTE> stored;
    DWORD capacity;
    LONG result;
    DWORD characters;
    std::u16string text;
};

class QueryStringTest : public RegKeyTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(QueryStringTest, ReadsOnlyWellFormedTexts)
{
    const auto& c = GetParam();
    Plant(u"Value", c.type, c.stored);
    // The '#' filling shows whether the call wrote a terminator: an untouched buffer would not
    // read as an empty text. The extra element keeps the vector from being empty.
    std::vector<WCHAR> buffer(c.capacity + 1, u'#');
    // Goes in as the capacity and comes back as the number of characters read.
    DWORD characters = c.capacity;
    EXPECT_EQ(key_.QueryString(u"Value", buffer.data(), characters), c.result);
    EXPECT_EQ(characters, c.characters);
    if (c.capacity > 0) {
        EXPECT_EQ(std::u16string(buffer.data()), c.text);
    }
}

// The counts include the terminator: "abc" gives 4 and just fits a capacity of 4, while "abcd"
// needs 5 and gets ERROR_MORE_DATA. A value of zero bytes counts as 1, the terminator alone. The
// 100 binary bytes do not fit 4 characters either, yet the expected result is ERROR_INVALID_DATA:
// a wrong type takes precedence over a lack of room.
INSTANTIATE_TEST_SUITE_P(Cases, QueryStringTest,
    ::testing::Values(StringCase{"text", REG_SZ, Bytes(u"abc", true), 10, ERROR_SUCCESS, 4, u"abc"},
        StringCase{"expandable text", REG_EXPAND_SZ, Bytes(u"%x%", true), 10, ERROR_SUCCESS, 4, u"%x%"},
        StringCase{"exactly the capacity", REG_SZ, Bytes(u"abc", true), 4, ERROR_SUCCESS, 4, u"abc"},
        StringCase{"zero bytes are an empty text", REG_SZ, {}, 10, ERROR_SUCCESS, 1, u""},
        StringCase{"one character too long", REG_SZ, Bytes(u"abcd", true), 4, ERROR_MORE_DATA, 0, u""},
        StringCase{"odd byte count", REG_SZ, {'a', 0, 0}, 10, ERROR_INVALID_DATA, 0, u""},
        StringCase{"no terminator", REG_SZ, Bytes(u"abc", false), 10, ERROR_INVALID_DATA, 0, u""},
        StringCase{"a number", REG_DWORD, Dword(7), 10, ERROR_INVALID_DATA, 0, u""},
        StringCase{"binary text", REG_BINARY, Bytes(u"abc", true), 10, ERROR_INVALID_DATA, 0, u""},
        StringCase{"long binary", REG_BINARY, std::vector<BYTE>(100, 1), 4, ERROR_INVALID_DATA, 0, u""},
        StringCase{"multi-string", REG_MULTI_SZ, Bytes(u"a", true), 10, ERROR_INVALID_DATA, 0, u""}),
    nimbrel::test::NameOfCase());

TEST_F(RegKeyTest, QueryStringOfMissingValuePassesThePlatformError)
{
    // Starts with a text, so that the zero in front afterwards shows that the failed read emptied
    // the buffer.
    WCHAR buffer[8] = u"old";
    DWORD characters = 8;
    EXPECT_EQ(key_.QueryString(u"Missing", buffer, characters), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(characters, 0u);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(RegKeyTest, QueryStringWithoutBufferReportsTheCharactersNeeded)
{
    Plant(u"Value", REG_SZ, Bytes(u"abcdef", true));
    DWORD characters = 0;
    // A null buffer asks for the size, and the call succeeds although the count passed in is 0.
    // "abcdef" needs 6 + 1 = 7 characters.
    EXPECT_EQ(key_.QueryString(u"Value", nullptr, characters), ERROR_SUCCESS);
    EXPECT_EQ(characters, 7u);
}

struct DwordCase {
    std::string name;
    DWORD type;
    std::vector<BYTE> stored;
    LONG result;
    DWORD value;
};

class QueryDwordTest : public RegKeyTest, public ::testing::WithParamInterface<DwordCase> {};

TEST_P(QueryDwordTest, ReadsOnlyFourByteNumbers)
{
    const auto& c = GetParam();
    Plant(u"Value", c.type, c.stored);
    // A recognisable number: the failing cases expect to find it unchanged, so a caller can preset
    // a default and keep it when the read fails.
    DWORD value = 0xCAFE;
    EXPECT_EQ(key_.QueryDword(u"Value", value), c.result);
    EXPECT_EQ(value, c.value);
}

// u"1" with its terminator takes 4 bytes, exactly the size of a DWORD, so only the type tells it
// from a number; the same holds for the four binary bytes. The last two cases have the right type
// and the wrong size.
INSTANTIATE_TEST_SUITE_P(Cases, QueryDwordTest,
    ::testing::Values(DwordCase{"number", REG_DWORD, Dword(0x12345678), ERROR_SUCCESS, 0x12345678},
        DwordCase{"text", REG_SZ, Bytes(u"1", true), ERROR_INVALID_DATA, 0xCAFE},
        DwordCase{"long text", REG_SZ, Bytes(u"a long text", true), ERROR_INVALID_DATA, 0xCAFE},
        DwordCase{"four binary bytes", REG_BINARY, Dword(1), ERROR_INVALID_DATA, 0xCAFE},
        DwordCase{"two bytes", REG_DWORD, {1, 0}, ERROR_INVALID_DATA, 0xCAFE},
        DwordCase{"eight bytes", REG_DWORD, std::vector<BYTE>(8, 1), ERROR_INVALID_DATA, 0xCAFE}),
    nimbrel::test::NameOfCase());

TEST_F(RegKeyTest, QueryDwordOfMissingValueKeepsTheNumber)
{
    DWORD value = 0xCAFE;
    EXPECT_EQ(key_.QueryDword(u"Missing", value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, 0xCAFEu);
}

// Unlike the string read, the size here is in bytes: it goes in as the room in the buffer and
// comes back as the length of the value.
TEST_F(RegKeyTest, QueryBinaryAcceptsOnlyBinaryValues)
{
    Plant(u"Blob", REG_BINARY, {1, 2, 3});
    Plant(u"Number", REG_DWORD, Dword(1));
    BYTE buffer[8] = {};
    DWORD bytes = sizeof(buffer);
    EXPECT_EQ(key_.QueryBinary(u"Blob", buffer, bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, 3u);
    EXPECT_EQ(buffer[2], 3);

    // One byte less than the three stored.
    bytes = 2;
    EXPECT_EQ(key_.QueryBinary(u"Blob", buffer, bytes), ERROR_MORE_DATA);
    // Set again because the call above may have changed it. The four bytes of the number would fit
    // in eight, so the refusal comes from the type.
    bytes = sizeof(buffer);
    EXPECT_EQ(key_.QueryBinary(u"Number", buffer, bytes), ERROR_INVALID_DATA);
}

TEST_F(RegKeyTest, SetStringWritesTheTerminatorAndRefusesNull)
{
    EXPECT_EQ(key_.SetString(u"Text", u"ab", REG_SZ), ERROR_SUCCESS);
    DWORD type = 0;
    BYTE stored[16] = {};
    DWORD size = sizeof(stored);
    // Read through the platform call, so that the terminator shows in the raw bytes: u"ab" takes
    // (2 + 1) * 2 = 6.
    ASSERT_EQ(RegQueryValueExW(key_.Handle(), u"Text", nullptr, &type, stored, &size), 0);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::vector<BYTE>(stored, stored + size), Bytes(u"ab", true));

    EXPECT_EQ(key_.SetString(u"Null", nullptr, REG_SZ), ERROR_INVALID_DATA);
    // The refusal comes before anything is written: the value does not even exist.
    EXPECT_EQ(RegQueryValueExW(key_.Handle(), u"Null", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegKeyTest, FailedOpenOrCreateKeepsTheKeyHeld)
{
    // Marks the key, so that it can be recognised at the end through the handle still held.
    Plant(u"Marker", REG_DWORD, Dword(42));
    const HKEY held = key_.Handle();

    EXPECT_EQ(key_.Open(HKEY_CURRENT_USER, u"Software\\NoSuchKey", KEY_READ), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key_.Handle(), held);
    DWORD disposition = 0xCAFE;
    // The number is not a handle that an open call returned, so the create has to fail. Only
    // failure is checked, not which error the platform gives.
    EXPECT_NE(key_.Create(reinterpret_cast<HKEY>(0x1234), u"Child", nullptr, 0, KEY_READ, nullptr, &disposition), 0);
    EXPECT_EQ(disposition, 0u) << "the disposition is written on failure too";
    EXPECT_EQ(key_.Handle(), held);

    // An equal handle value could still belong to a closed key; reading the marker shows that the
    // key is open and is the same one.
    DWORD marker = 0;
    EXPECT_EQ(key_.QueryDword(u"Marker", marker), ERROR_SUCCESS);
    EXPECT_EQ(marker, 42u);
}

TEST_F(RegKeyTest, CreateReportsNewAndExistingKeys)
{
    RegKey other;
    DWORD disposition = 0;
    ASSERT_EQ(other.Create(HKEY_CURRENT_USER, u"Software\\RegKeyTest\\Child", nullptr, 0, KEY_READ, nullptr,
                  &disposition),
        0);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The same call again: the child now exists, so only the disposition differs. The object
    // already holds a key here and takes the new one in its place.
    ASSERT_EQ(other.Create(HKEY_CURRENT_USER, u"Software\\RegKeyTest\\Child", nullptr, 0, KEY_READ, nullptr,
                  &disposition),
        0);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    // Opening the parent replaces the child as the key held.
    ASSERT_EQ(other.Open(HKEY_CURRENT_USER, TestKey, KEY_READ), 0);
    // Written through key_ and read through `other`. The child has no such value, so finding 7
    // shows that `other` now holds the parent.
    Plant(u"Marker", REG_DWORD, Dword(7));
    DWORD marker = 0;
    EXPECT_EQ(other.QueryDword(u"Marker", marker), ERROR_SUCCESS);
    EXPECT_EQ(marker, 7u);
}

}  // namespace
