// Values read back with RegQueryValueExW: type and bytes exactly as written,
// sizes in and out, and the results for buffers of every size.
#include <gtest/gtest.h>

#include <optional>

#include "device/Database.h"
#include "support/CaseName.h"
#include "RegistryTesting.h"

namespace nimbrel::test {
namespace {

// Writes values through a key handle and checks what RegQueryValueExW gives back. The table pairs
// stored bytes with a reader's buffer size, and one parameterized test runs the rows, checking
// type, size, data and the byte just past the buffer. Two further tests cover rewriting, the
// unnamed default value, and reading after the database connection was closed.
struct ValueCase {
    std::string name;
    DWORD type;
    std::vector<BYTE> written;
    std::optional<DWORD> capacity;  // bytes of the reader's buffer; nothing: no buffer, a size query
    LONG expected;
};

void PrintTo(const ValueCase& c, std::ostream* out)
{
    *out << c.name;
}

// Stays above the table, which copies it while it is being initialized; within a file that happens
// from top to bottom.
const std::vector<BYTE> Dword7 = {7, 0, 0, 0};

// "Hello" takes 12 bytes with its terminator, so a buffer of 10 would hold the letters but is
// still refused. "%x%" comes back unexpanded in 8 bytes. The multi string is given its length of 4
// because a plain literal would end at the first null; TextBytes then adds the closing terminator,
// 10 bytes in total.
const std::vector<ValueCase> ValueCases = {
    {"dword exact fit", REG_DWORD, Dword7, 4, ERROR_SUCCESS},
    {"dword one byte short", REG_DWORD, Dword7, 3, ERROR_MORE_DATA},
    {"dword size query", REG_DWORD, Dword7, std::nullopt, ERROR_SUCCESS},
    {"string with terminator exact fit", REG_SZ, TextBytes(u"Hello"), 12, ERROR_SUCCESS},
    {"string with terminator in a larger buffer", REG_SZ, TextBytes(u"Hello"), 100, ERROR_SUCCESS},
    {"string terminator does not fit", REG_SZ, TextBytes(u"Hello"), 10, ERROR_MORE_DATA},
    {"string without terminator kept so", REG_SZ, TextBytes(u"Hello", false), 100, ERROR_SUCCESS},
    {"string odd byte count kept so", REG_SZ, {'A', 0, 'B'}, 100, ERROR_SUCCESS},
    {"zero length string", REG_SZ, {}, 100, ERROR_SUCCESS},
    {"zero length string size query", REG_SZ, {}, std::nullopt, ERROR_SUCCESS},
    {"expand string", REG_EXPAND_SZ, TextBytes(u"%x%"), 8, ERROR_SUCCESS},
    {"multi string", REG_MULTI_SZ, TextBytes(std::u16string(u"a\0b\0", 4)), 100, ERROR_SUCCESS},
    {"binary size query", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8}, std::nullopt, ERROR_SUCCESS},
    {"binary into an empty buffer", REG_BINARY, {1, 2, 3}, 0, ERROR_MORE_DATA},
    {"empty binary", REG_BINARY, {}, 0, ERROR_SUCCESS},
    {"none type", REG_NONE, {9}, 1, ERROR_SUCCESS},
    {"a type the platform does not name", 0x1234, {1, 2}, 2, ERROR_SUCCESS},
};

class RegistryValues : public testing::TestWithParam<ValueCase> {
protected:
    TestKey test;
};

TEST_P(RegistryValues, ReadsBackTypeSizeAndBytesAsWritten)
{
    const auto& c = GetParam();
    ASSERT_EQ(SetBytes(test.key.Get(), u"Value", c.type, c.written), ERROR_SUCCESS);

    // The extra byte also keeps the vector from being empty, so a capacity of 0 still passes a
    // real pointer. That is what separates "binary into an empty buffer", which fails with
    // ERROR_MORE_DATA, from a size query, which passes null and succeeds.
    std::vector<BYTE> buffer(c.capacity.value_or(0) + 1, 0xEE);  // one guard byte past the capacity
    DWORD type = 0xFFFF;
    // A size query gets an arbitrary number here, which the call must overwrite with the real
    // size.
    DWORD size = c.capacity.value_or(0x5555);
    const LONG result =
        RegQueryValueExW(test.key.Get(), u"Value", nullptr, &type, c.capacity ? buffer.data() : nullptr, &size);

    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.written.size()) << "the size needed or copied is reported in every case";
    if (c.capacity && result == ERROR_SUCCESS) {
        // Only the first size bytes are compared; the rest of a larger buffer still holds the
        // filler.
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + size), c.written);
    }
    EXPECT_EQ(buffer.back(), 0xEE) << "nothing is written past the caller's buffer";
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryValues, testing::ValuesIn(ValueCases), NameOfCase());

TEST(RegistryValue, RewriteReplacesTypeAndDataAndTheDefaultValueHasNoName)
{
    TestKey test;
    ASSERT_EQ(SetBytes(test.key.Get(), u"AutoExit", REG_SZ, TextBytes(u"yes")), ERROR_SUCCESS);
    ASSERT_EQ(SetDwordValue(test.key.Get(), u"AutoExit", 5), ERROR_SUCCESS);
    DWORD type = 0, value = 0, size = sizeof(value);
    // The buffer has 4 bytes. Had the 8 bytes of "yes" stayed, this read would fail with
    // ERROR_MORE_DATA.
    ASSERT_EQ(RegQueryValueExW(test.key.Get(), u"AutoExit", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 5u);

    // The default value is named by null and by the empty text alike.
    ASSERT_EQ(SetBytes(test.key.Get(), nullptr, REG_SZ, TextBytes(u"Family")), ERROR_SUCCESS);
    WCHAR text[16] = {};
    // Set again because the last read left its own size here; "Family" needs 14 of these 32 bytes.
    size = sizeof(text);
    ASSERT_EQ(RegQueryValueExW(test.key.Get(), u"", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(text), u"Family");
    EXPECT_EQ(RegDeleteValueW(test.key.Get(), nullptr), ERROR_SUCCESS);
    // With no type, buffer or size asked for, the call only tells whether the value exists.
    EXPECT_EQ(RegQueryValueExW(test.key.Get(), u"", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryValue, ValuesLiveOnDiskAcrossConnections)
{
    TestKey test;
    ASSERT_EQ(SetDwordValue(test.key.Get(), u"ARWarn", 10), ERROR_SUCCESS);
    device::CloseConnection();  // as another process would, read from device.db itself
    // A new handle, opened after the connection was closed, so the read does not depend on the one
    // in test.
    ScopedKey reopened;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Test", 0, KEY_READ, reopened.Out()), ERROR_SUCCESS);
    DWORD value = 0, size = sizeof(value);
    EXPECT_EQ(RegQueryValueExW(reopened.Get(), u"ARWarn", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(value, 10u);
}

}  // namespace
}  // namespace nimbrel::test
