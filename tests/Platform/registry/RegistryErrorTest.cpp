// The error results of the Reg* functions: missing keys and values, bad
// handles, null pointers, access rights and names that are too long.
#include <gtest/gtest.h>

#include <functional>

#include "kernel/KernelObject.h"
#include "support/CaseName.h"
#include "RegistryTesting.h"

namespace nimbrel::test {
namespace {

// HKCU\Test with the value "v" (a DWORD) and the subkey "Sub", opened with
// every right, with KEY_READ only and with KEY_SET_VALUE only; and a handle
// that has been closed.
struct Keys {
    HKEY all;
    HKEY readOnly;
    HKEY writeOnly;
    HKEY closed;
};

// One call and the result it must give.
struct ErrorCase {
    std::string name;
    // A function and not a stored result, because the table is built at program start, before the
    // fixture has opened the handles that the call receives.
    std::function<LONG(const Keys&)> call;
    LONG expected;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

// Reduces an open to its result and closes the key at once, so the cases that succeed leave no
// handle behind.
LONG Open(HKEY parent, const std::u16string& path)
{
    HKEY key = nullptr;
    const LONG result = RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key);
    if (key)
        RegCloseKey(key);
    return result;
}

// Like Open, but creating. A new key and an existing one both give ERROR_SUCCESS, as the
// disposition is dropped; a case that expects success therefore does not tell the two apart.
LONG Create(HKEY parent, const std::u16string& path)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG result = RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition);
    if (key)
        RegCloseKey(key);
    return result;
}

// Reads into a DWORD, which is enough for the fixture's value "v". Only the result counts; the
// data is thrown away.
LONG Query(HKEY key, const WCHAR* name)
{
    DWORD value = 0, size = sizeof(value);
    return RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
}

LONG EnumFirstKey(HKEY key)
{
    WCHAR name[64];
    // Counted in characters and not in bytes, as RegEnumKeyExW expects.
    DWORD length = 64;
    return RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
}

// Does not come from an open or create call, unlike the closed handle, which was valid once.
const HKEY MadeUpKey = reinterpret_cast<HKEY>(0x12340);
// This name and the next are the longest ones accepted. The cases add one character to each,
// giving 256 and 16384, to show that the limit lies exactly there.
const std::u16string LongestKeyName(255, u'k');
const std::u16string LongestValueName(16383, u'v');

// Each case runs on a fixture of its own, so one that deletes or creates something does not
// disturb the others. Rights are checked for what a call really does: creating "New" through the
// read-only key is denied, while creating the existing "Sub" merely opens it and succeeds. A
// doubled backslash leaves an empty name inside the path and is refused, but one at the end is
// accepted. D800 alone is half of a surrogate pair and so not valid text.
const std::vector<ErrorCase> ErrorCases = {
    // Missing keys and values.
    {"open missing key", [](const Keys&) { return Open(HKEY_CURRENT_USER, u"Test\\Missing"); }, ERROR_FILE_NOT_FOUND},
    {"open below a missing key", [](const Keys&) { return Open(HKEY_CURRENT_USER, u"Missing\\Sub"); }, ERROR_FILE_NOT_FOUND},
    {"query missing value", [](const Keys& k) { return Query(k.all, u"missing"); }, ERROR_FILE_NOT_FOUND},
    {"delete missing value", [](const Keys& k) { return RegDeleteValueW(k.all, u"missing"); }, ERROR_FILE_NOT_FOUND},
    {"delete missing key", [](const Keys& k) { return RegDeleteKeyW(k.all, u"Missing"); }, ERROR_FILE_NOT_FOUND},
    // Handles.
    {"query through a closed handle", [](const Keys& k) { return Query(k.closed, u"v"); }, ERROR_INVALID_HANDLE},
    {"close a closed handle", [](const Keys& k) { return RegCloseKey(k.closed); }, ERROR_INVALID_HANDLE},
    {"set through a made-up handle", [](const Keys&) { return SetDwordValue(MadeUpKey, u"v", 1); }, ERROR_INVALID_HANDLE},
    {"open below a null handle", [](const Keys&) { return Open(nullptr, u"Test"); }, ERROR_INVALID_HANDLE},
    {"close a root", [](const Keys&) { return RegCloseKey(HKEY_LOCAL_MACHINE); }, ERROR_SUCCESS},
    // Null pointers the functions need.
    {"open without a result pointer",
        [](const Keys&) { return RegOpenKeyExW(HKEY_CURRENT_USER, u"Test", 0, KEY_READ, nullptr); },
        ERROR_INVALID_PARAMETER},
    {"create without a result pointer",
        [](const Keys&) { return RegCreateKeyExW(HKEY_CURRENT_USER, u"Test", 0, nullptr, 0, KEY_READ, nullptr, nullptr, nullptr); },
        ERROR_INVALID_PARAMETER},
    {"create without a subkey",
        [](const Keys&) {
            // A valid place for the result, so the error can come only from the missing subkey.
            // The next cases likewise leave out one needed pointer at a time.
            HKEY key = nullptr;
            return RegCreateKeyExW(HKEY_CURRENT_USER, nullptr, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr);
        },
        ERROR_INVALID_PARAMETER},
    {"query data without a size",
        [](const Keys& k) {
            // A buffer without a size gives the function no way to know how much it may write.
            BYTE data[4];
            return RegQueryValueExW(k.all, u"v", nullptr, nullptr, data, nullptr);
        },
        ERROR_INVALID_PARAMETER},
    {"set a size without data", [](const Keys& k) { return RegSetValueExW(k.all, u"v", 0, REG_BINARY, nullptr, 4); },
        ERROR_INVALID_PARAMETER},
    {"enumerate keys without a name buffer",
        [](const Keys& k) {
            DWORD length = 10;
            return RegEnumKeyExW(k.all, 0, nullptr, &length, nullptr, nullptr, nullptr, nullptr);
        },
        ERROR_INVALID_PARAMETER},
    {"enumerate values without a name length",
        [](const Keys& k) {
            WCHAR name[10];
            return RegEnumValueW(k.all, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr);
        },
        ERROR_INVALID_PARAMETER},
    {"delete key without a subkey", [](const Keys& k) { return RegDeleteKeyW(k.all, nullptr); }, ERROR_INVALID_PARAMETER},
    // Access rights.
    {"set through a read-only key", [](const Keys& k) { return SetDwordValue(k.readOnly, u"v", 1); }, ERROR_ACCESS_DENIED},
    {"delete a value through a read-only key", [](const Keys& k) { return RegDeleteValueW(k.readOnly, u"v"); },
        ERROR_ACCESS_DENIED},
    {"create a new subkey through a read-only key", [](const Keys& k) { return Create(k.readOnly, u"New"); },
        ERROR_ACCESS_DENIED},
    {"create an existing subkey through a read-only key opens it", [](const Keys& k) { return Create(k.readOnly, u"Sub"); },
        ERROR_SUCCESS},
    {"query through a set-only key", [](const Keys& k) { return Query(k.writeOnly, u"v"); }, ERROR_ACCESS_DENIED},
    {"enumerate through a set-only key", [](const Keys& k) { return EnumFirstKey(k.writeOnly); }, ERROR_ACCESS_DENIED},
    {"query through a read-only key", [](const Keys& k) { return Query(k.readOnly, u"v"); }, ERROR_SUCCESS},
    {"delete a root", [](const Keys&) { return RegDeleteKeyW(HKEY_CURRENT_USER, u""); }, ERROR_ACCESS_DENIED},
    // Names.
    {"key name of 255 characters", [](const Keys& k) { return Create(k.all, LongestKeyName); }, ERROR_SUCCESS},
    {"key name of 256 characters", [](const Keys& k) { return Create(k.all, LongestKeyName + u"k"); },
        ERROR_INVALID_PARAMETER},
    {"open with a key name of 256 characters", [](const Keys& k) { return Open(k.all, LongestKeyName + u"k"); },
        ERROR_INVALID_PARAMETER},
    {"value name of 16383 characters", [](const Keys& k) { return SetDwordValue(k.all, LongestValueName.c_str(), 1); },
        ERROR_SUCCESS},
    {"value name of 16384 characters",
        [](const Keys& k) { return SetDwordValue(k.all, (LongestValueName + u"v").c_str(), 1); }, ERROR_INVALID_PARAMETER},
    {"query a value name of 16384 characters", [](const Keys& k) { return Query(k.all, (LongestValueName + u"v").c_str()); },
        ERROR_INVALID_PARAMETER},
    {"empty key name inside a path", [](const Keys&) { return Open(HKEY_CURRENT_USER, u"Test\\\\Sub"); },
        ERROR_INVALID_PARAMETER},
    {"path with a trailing backslash", [](const Keys&) { return Open(HKEY_CURRENT_USER, u"Test\\"); }, ERROR_SUCCESS},
    {"lone surrogate in a key name", [](const Keys& k) { return Create(k.all, std::u16string(u"a\xD800")); },
        ERROR_INVALID_PARAMETER},
};

// Prepares the key, value and handles that the table's calls use, anew for each case.
class RegistryErrors : public testing::TestWithParam<ErrorCase> {
protected:
    void SetUp() override
    {
        // The value and the subkey are made through the full-access key, since the read-only
        // handle could not write them. SetUp is used because ASSERT needs a function returning
        // void, which a constructor is not.
        ASSERT_EQ(SetDwordValue(test.key.Get(), u"v", 1), ERROR_SUCCESS);
        ASSERT_EQ(Create(test.key.Get(), u"Sub"), ERROR_SUCCESS);
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Test", 0, KEY_READ, readOnly.Out()), ERROR_SUCCESS);
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Test", 0, KEY_SET_VALUE, writeOnly.Out()), ERROR_SUCCESS);
        // Opened into a plain HKEY and not a ScopedKey, so nothing tries to close it a second time
        // when the fixture ends.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Test", 0, KEY_ALL_ACCESS, &closed), ERROR_SUCCESS);
        // Closed as the last step: no key is opened after it in SetUp that could be given the same
        // handle value.
        ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    }

    // Declared first and so destroyed last, after the handles below have been closed.
    TestKey test;
    ScopedKey readOnly;
    ScopedKey writeOnly;
    HKEY closed = nullptr;
};

TEST_P(RegistryErrors, ReturnsThePlatformsResult)
{
    // Passes the handles on without ownership; the fixture still closes its own afterwards.
    const Keys keys{test.key.Get(), readOnly.Get(), writeOnly.Get(), closed};
    EXPECT_EQ(GetParam().call(keys), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryErrors, testing::ValuesIn(ErrorCases), NameOfCase());

// Registry keys share the handle table with other kernel objects, so a handle can be valid and
// still not be a key. The Reg* functions must check its kind before they use or close it.
TEST(RegistryHandles, AKernelHandleOfAnotherKindIsNoKeyAndStaysOpen)
{
    TestKey test;
    const HANDLE other = kernel::InsertHandle(std::make_shared<kernel::KernelObject>());
    const HKEY asKey = static_cast<HKEY>(other);
    EXPECT_EQ(SetDwordValue(asKey, u"v", 1), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(asKey), ERROR_INVALID_HANDLE);
    // Removing succeeds only if the handle is still there, which proves that the refused
    // RegCloseKey left it alone.
    EXPECT_TRUE(kernel::RemoveHandle(other)) << "RegCloseKey must not close what is not a key";
}

// A handle stays bound to the key it was opened on, not to the path. After the key is deleted the
// handle reports ERROR_KEY_DELETED, even when a key with the same path exists again.
TEST(RegistryHandles, AHandleOfADeletedKeyFailsWithoutCrashingAndNeverNamesItsSuccessor)
{
    TestKey test;
    ScopedKey inner;
    // One call creates both levels, Groups and {A} below it.
    ASSERT_EQ(RegCreateKeyExW(test.key.Get(), u"Groups\\{A}", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, inner.Out(), nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(SetDwordValue(inner.Get(), u"n", 1), ERROR_SUCCESS);
    // Deletes Test with its whole subtree while handles to Test and {A} are still open.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Test"), ERROR_SUCCESS);

    EXPECT_EQ(Query(inner.Get(), u"n"), ERROR_KEY_DELETED);
    EXPECT_EQ(SetDwordValue(inner.Get(), u"n", 2), ERROR_KEY_DELETED);
    EXPECT_EQ(EnumFirstKey(inner.Get()), ERROR_KEY_DELETED);
    EXPECT_EQ(Create(inner.Get(), u"Below"), ERROR_KEY_DELETED);
    // Opening by path finds no trace of the key, so this is ERROR_FILE_NOT_FOUND and not
    // ERROR_KEY_DELETED, which is kept for handles opened earlier.
    EXPECT_EQ(Open(HKEY_CURRENT_USER, u"Test\\Groups\\{A}"), ERROR_FILE_NOT_FOUND);

    // The same path made again is a new key: the old handle does not reach it.
    ASSERT_EQ(Create(HKEY_CURRENT_USER, u"Test\\Groups\\{A}"), ERROR_SUCCESS);
    // A handle that looked its key up by path again would write into the new key and return
    // ERROR_SUCCESS here.
    EXPECT_EQ(SetDwordValue(inner.Get(), u"n", 3), ERROR_KEY_DELETED);
    // Closing still works for a deleted key. Release hands the handle over, so the ScopedKey does
    // not close it again at the end of the test.
    EXPECT_EQ(RegCloseKey(inner.Release()), ERROR_SUCCESS);
}

}  // namespace
}  // namespace nimbrel::test
