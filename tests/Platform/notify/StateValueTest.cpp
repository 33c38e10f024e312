// RegistryGetDWORD and RegistryGetString on the caller's state values: what a
// read returns for each kind of stored value, and what the buffer holds.
#include <gtest/gtest.h>

#include <optional>

#include "windows.h"
#include "regext.h"
#include "snapi.h"

#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Each case puts raw bytes into one registry value with the plain registry calls and reads them
// back through RegistryGetDWORD or RegistryGetString. The two tables pair the stored bytes with
// the expected result code and output. The outputs are filled with a marker first, 99 or '#', so
// that a read that leaves them alone or writes too far can be seen. The last test covers missing
// keys, bad arguments and reads relative to an open key.
const HRESULT NotFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
const HRESULT Mismatch = HRESULT_FROM_WIN32(ERROR_DATATYPE_MISMATCH);
const HRESULT TooSmall = HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);

// Type and bytes are independent, so a case can store a value that does not fit its type, such as
// a REG_DWORD of two bytes.
struct Stored {
    DWORD type;
    std::vector<BYTE> bytes;
};

// The vector starts out zeroed and the copy covers only the characters, so the extra two bytes
// form the terminator: "7" gives four bytes, or two without it.
std::vector<BYTE> Bytes(std::u16string_view text, bool terminator = true)
{
    std::vector<BYTE> bytes((text.size() + (terminator ? 1 : 0)) * 2);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
}

// The key is created even when there is nothing to store, so the "missing value" cases test an
// absent value in an existing key. The absent key has its own checks in the last test.
void Store(const std::optional<Stored>& stored)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SN_PHONELASTINCOMINGCALLER_PATH, 0, nullptr, 0, KEY_ALL_ACCESS,
                  nullptr, &key, nullptr),
        ERROR_SUCCESS);
    if (stored) {
        EXPECT_EQ(RegSetValueExW(key, u"Value", 0, stored->type, stored->bytes.data(),
                      static_cast<DWORD>(stored->bytes.size())),
            ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

struct DwordCase {
    std::string name;
    std::optional<Stored> stored;
    HRESULT result;
    DWORD value;  // 99 when the read leaves the result alone
};

void PrintTo(const DwordCase& c, std::ostream* out)
{
    *out << c.name;
}

class RegistryGetDwordTest : public testing::TestWithParam<DwordCase> {
protected:
    TempDevice device_;
};

TEST_P(RegistryGetDwordTest, ReadsADwordOrSaysWhyNot)
{
    const auto& c = GetParam();
    Store(c.stored);
    // No case stores 99, so finding it afterwards means that the read did not touch the result.
    DWORD value = 99;
    EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, SN_PHONELASTINCOMINGCALLER_PATH, u"Value", &value), c.result);
    EXPECT_EQ(value, c.value);
}

// The bytes 1F 00 96 00 are read with the lowest first and give 0x0096001F. Both the type and the
// size must match: two bytes marked as REG_DWORD fail, and so do four bytes marked as REG_BINARY.
INSTANTIATE_TEST_SUITE_P(Values, RegistryGetDwordTest,
    testing::Values(DwordCase{"dword", Stored{REG_DWORD, {0x1F, 0, 0x96, 0}}, S_OK, 0x0096001F},
        DwordCase{"missing value", std::nullopt, NotFound, 99},
        DwordCase{"text", Stored{REG_SZ, Bytes(u"7")}, Mismatch, 99},
        DwordCase{"two bytes", Stored{REG_DWORD, {7, 0}}, Mismatch, 99},
        DwordCase{"binary of four bytes", Stored{REG_BINARY, {7, 0, 0, 0}}, Mismatch, 99}),
    NameOfCase());

struct StringCase {
    std::string name;
    std::optional<Stored> stored;
    // The size passed to the call, in characters and with room for the terminator.
    UINT characters;
    HRESULT result;
    std::u16string text;
};

void PrintTo(const StringCase& c, std::ostream* out)
{
    *out << c.name;
}

class RegistryGetStringTest : public testing::TestWithParam<StringCase> {
protected:
    TempDevice device_;
};

TEST_P(RegistryGetStringTest, ReadsATextOrLeavesTheBufferEmpty)
{
    const auto& c = GetParam();
    Store(c.stored);
    // The buffer really has four characters more than the call is told, so an overrun lands in
    // memory the test owns and shows up as a lost '#'.
    std::u16string buffer(c.characters + 4, u'#');
    EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, SN_PHONELASTINCOMINGCALLER_PATH, u"Value", buffer.data(),
                  c.characters),
        c.result);
    // Reads up to the first zero. On failure the expected text is empty, so the call must have put
    // a zero at the start in place of the '#'.
    EXPECT_EQ(std::u16string(buffer.c_str()), c.text);
    // Nothing is written past the buffer.
    EXPECT_EQ(buffer.substr(c.characters), u"####");
}

// The number has 11 characters, so 12 fit it with its terminator and 11 do not. A missing
// terminator is added: "Ann" is stored in 6 bytes and needs 4 characters. Three bytes make one
// whole character and the odd one is dropped. The size is judged after the cut at the first zero,
// so "A" fits into 2 although 8 bytes are stored.
INSTANTIATE_TEST_SUITE_P(Values, RegistryGetStringTest,
    testing::Values(StringCase{"fits exactly", Stored{REG_SZ, Bytes(u"+4917612345")}, 12, S_OK, u"+4917612345"},
        StringCase{"one character short", Stored{REG_SZ, Bytes(u"+4917612345")}, 11, TooSmall, u""},
        StringCase{"empty text", Stored{REG_SZ, Bytes(u"")}, 1, S_OK, u""},
        StringCase{"stored without terminator", Stored{REG_SZ, Bytes(u"Ann", false)}, 4, S_OK, u"Ann"},
        StringCase{"odd byte ignored", Stored{REG_SZ, {'A', 0, 'n'}}, 4, S_OK, u"A"},
        StringCase{"ends at the first zero", Stored{REG_SZ, {'A', 0, 0, 0, 'B', 0, 0, 0}}, 2, S_OK, u"A"},
        StringCase{"expandable text unexpanded", Stored{REG_EXPAND_SZ, Bytes(u"%NAME%")}, 260, S_OK, u"%NAME%"},
        StringCase{"dword", Stored{REG_DWORD, {1, 0, 0, 0}}, 260, Mismatch, u""},
        StringCase{"missing value", std::nullopt, 260, NotFound, u""}),
    NameOfCase());

TEST(StateValues, MissingKeysAndArgumentsAndOpenKeys)
{
    TempDevice device;
    DWORD value = 0;
    WCHAR text[8] = u"x";
    // A missing key gives the same result as a missing value.
    EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"System\\State\\Nowhere", u"Value", &value), NotFound);
    EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, u"System\\State\\Nowhere", u"Value", text, 8), NotFound);
    EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"System", u"Value", nullptr), E_INVALIDARG);
    EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, u"System", u"Value", nullptr, 8), E_INVALIDARG);
    EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, u"System", u"Value", text, 0), E_INVALIDARG);
    // With no subkey to open, the error has to come from the handle itself.
    EXPECT_EQ(RegistryGetDWORD(reinterpret_cast<HKEY>(0x1234), nullptr, u"Value", &value),
        HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));

    Store(Stored{REG_DWORD, {5, 0, 0, 0}});
    HKEY state = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State", 0, KEY_READ, &state), ERROR_SUCCESS);
    // Store wrote through the path constant; this read reaches the same value by a subkey relative
    // to an open key.
    EXPECT_EQ(RegistryGetDWORD(state, u"Phone", u"Value", &value), S_OK);
    EXPECT_EQ(value, 5u);
    HKEY phone = nullptr;
    ASSERT_EQ(RegOpenKeyExW(state, u"Phone", 0, KEY_READ, &phone), ERROR_SUCCESS);
    // Cleared so that the 5 below must come from the second read.
    value = 0;
    // A null subkey reads the value from the open key itself.
    EXPECT_EQ(RegistryGetDWORD(phone, nullptr, u"Value", &value), S_OK);
    EXPECT_EQ(value, 5u);
    RegCloseKey(phone);
    RegCloseKey(state);
}

}  // namespace
}  // namespace nimbrel::test
