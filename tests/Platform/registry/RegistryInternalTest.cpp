// The handle-free registry that the platform's areas and the device tool use:
// the same store as the Reg* functions, with typed reads that refuse values
// of the wrong shape.
#include <gtest/gtest.h>

#include "registry/Registry.h"
#include "support/CaseName.h"
#include "RegistryTesting.h"

namespace nimbrel::test {
namespace {

using registry::Root;

// Stores raw values under HKLM and reads them back as a number and as text, then checks that the
// handle-free functions and the Reg* functions work on one store. The parameterized suite takes
// its rows from the table below and runs both typed reads on the same stored bytes. The single
// test at the end goes back and forth between the two interfaces on one key, and its steps depend
// on their order: write, read, list, delete.
struct TypedReadCase {
    std::string name;
    DWORD type;
    std::vector<BYTE> stored;
    LONG dwordResult;
    LONG stringResult;
    std::u16string text;  // the text read when stringResult is 0
};

// GoogleTest finds this by the type's namespace and uses it in failure messages, where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const TypedReadCase& c, std::ostream* out)
{
    *out << c.name;
}

// Both the type and the length decide. Four bytes of REG_BINARY are refused as a number although
// they would fill a DWORD, and three bytes of REG_DWORD are refused too. Text is more lenient: a
// missing terminator is accepted, and a trailing half character is dropped, so 'A', 0, 'B' reads
// as "A".
const std::vector<TypedReadCase> TypedReadCases = {
    {"dword", REG_DWORD, {5, 0, 0, 0}, ERROR_SUCCESS, ERROR_INVALID_DATA, u""},
    {"dword of three bytes", REG_DWORD, {5, 0, 0}, ERROR_INVALID_DATA, ERROR_INVALID_DATA, u""},
    {"string", REG_SZ, TextBytes(u"10"), ERROR_INVALID_DATA, ERROR_SUCCESS, u"10"},
    {"string without terminator", REG_SZ, TextBytes(u"AB", false), ERROR_INVALID_DATA, ERROR_SUCCESS, u"AB"},
    {"string with an odd byte", REG_EXPAND_SZ, {'A', 0, 'B'}, ERROR_INVALID_DATA, ERROR_SUCCESS, u"A"},
    {"empty string", REG_SZ, {}, ERROR_INVALID_DATA, ERROR_SUCCESS, u""},
    {"binary", REG_BINARY, {5, 0, 0, 0}, ERROR_INVALID_DATA, ERROR_INVALID_DATA, u""},
};

class RegistryTypedReads : public testing::TestWithParam<TypedReadCase> {
protected:
    // GoogleTest builds a new fixture for each case, so no value carries over from one row to the
    // next.
    TempDevice device;
};

TEST_P(RegistryTypedReads, AcceptOnlyTheirShape)
{
    const auto& c = GetParam();
    ASSERT_EQ(registry::SetValue(Root::LocalMachine, u"System\\State\\Phone", u"V", c.type, c.stored), ERROR_SUCCESS);
    DWORD number = 0;
    // Written as "V" and read as "v"; the text read below spells the path in lower case instead.
    EXPECT_EQ(registry::GetDword(Root::LocalMachine, u"System\\State\\Phone", u"v", number), c.dwordResult);
    // Not empty at the start, so that the "empty string" row fails if the read succeeds without
    // storing its result.
    std::u16string text = u"unchanged";
    EXPECT_EQ(registry::GetString(Root::LocalMachine, u"system\\state\\phone", u"V", text), c.stringResult);
    if (c.stringResult == ERROR_SUCCESS) {
        EXPECT_EQ(text, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryTypedReads, testing::ValuesIn(TypedReadCases), NameOfCase());

TEST(RegistryInternal, WritesAreSeenThroughHandlesAndTheOtherWayRound)
{
    // Declared before the key handle, so the handle closes before the device goes away.
    TempDevice device;
    ASSERT_EQ(registry::SetString(Root::LocalMachine, u"System\\State\\Phone", u"Last Incoming Caller Name", u"Ann"),
        ERROR_SUCCESS);
    ScopedKey phone;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", 0, KEY_ALL_ACCESS, phone.Out()), ERROR_SUCCESS);
    WCHAR name[8] = {};
    DWORD size = sizeof(name), type = 0;
    ASSERT_EQ(RegQueryValueExW(phone.Get(), u"Last Incoming Caller Name", nullptr, &type, reinterpret_cast<BYTE*>(name),
                  &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // Three letters and the terminator, 4 characters of 2 bytes each.
    EXPECT_EQ(size, 8u) << "written with its terminator";
    EXPECT_EQ(std::u16string(name), u"Ann");

    ASSERT_EQ(SetDwordValue(phone.Get(), u"Missed Call Count", 3), ERROR_SUCCESS);
    registry::KeyContents contents;
    ASSERT_EQ(registry::ListKey(Root::LocalMachine, u"System\\State", contents), ERROR_SUCCESS);
    EXPECT_EQ(contents.subkeys, std::vector<std::u16string>{u"Phone"});
    ASSERT_EQ(registry::ListKey(Root::LocalMachine, u"System\\State\\Phone", contents), ERROR_SUCCESS);
    ASSERT_EQ(contents.values.size(), 2u);
    // Values list in the order first written, so the caller's name is at index 0 and the count at
    // index 1.
    EXPECT_EQ(contents.values[1].name, u"Missed Call Count");
    EXPECT_EQ(contents.values[1].value.data, (std::vector<std::uint8_t>{3, 0, 0, 0}));

    EXPECT_EQ(registry::DeleteValue(Root::LocalMachine, u"System\\State\\Phone", u"missed call count"), ERROR_SUCCESS);
    DWORD count = 0;
    EXPECT_EQ(registry::GetDword(Root::LocalMachine, u"System\\State\\Phone", u"Missed Call Count", count),
        ERROR_FILE_NOT_FOUND);
    // The empty path names the root itself, which cannot be deleted.
    EXPECT_EQ(registry::DeleteKey(Root::LocalMachine, u""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(registry::DeleteKey(Root::LocalMachine, u"System"), ERROR_SUCCESS);
    EXPECT_EQ(registry::ListKey(Root::LocalMachine, u"System", contents), ERROR_FILE_NOT_FOUND);
    registry::RegistryValue value;
    // The literal holds two backslashes in a row, thus an empty path component: a malformed path,
    // not a missing key.
    EXPECT_EQ(registry::GetValue(Root::CurrentUser, u"Bad\\\\Path", u"x", value), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace nimbrel::test
