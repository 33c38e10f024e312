// Keys: dispositions, case-insensitive names that keep their case, the order
// of enumeration and its end, name buffers that are too small, deletion with
// all subkeys, and the key information.
#include <gtest/gtest.h>

#include "RegistryTesting.h"

namespace nimbrel::test {
namespace {

// Drives keys through the handle-based Reg* functions. Each test builds a TestKey and so starts on
// a fresh device with its own HKCU\Test, below which it creates keys by relative path. Two helpers
// walk the indexes from 0 up to ERROR_NO_MORE_ITEMS and return the names in the order met, so a
// test can compare a whole list at once and catch a stray or misplaced entry. A third helper
// creates a key and closes it again, leaving just the result and the disposition to check.
std::vector<std::u16string> SubkeyNames(HKEY key)
{
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
        WCHAR name[256];
        // Goes in as the room in characters, terminator included, and comes back as the length of
        // the name. It is therefore set anew for each index: a 5 left over from a short name would
        // make a longer one fail.
        DWORD length = 256;
        const LONG result = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            return names;
        EXPECT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(length, std::u16string(name).size()) << "the length excludes the terminator";
        names.emplace_back(name, length);
    }
}

// The same walk for values. Type, data and size are passed as null, so only names are fetched and
// the size of the data does not matter.
std::vector<std::u16string> ValueNames(HKEY key)
{
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
        WCHAR name[256];
        DWORD length = 256;
        const LONG result = RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            return names;
        EXPECT_EQ(result, ERROR_SUCCESS);
        names.emplace_back(name, length);
    }
}

// The handle closes on return, so a test that needs the key afterwards opens it itself.
LONG CreateWithDisposition(HKEY parent, const WCHAR* path, DWORD& disposition, const WCHAR* className = nullptr)
{
    ScopedKey key;
    // 0 is neither of the two dispositions, so a failed call cannot pass off the answer of the
    // call before it.
    disposition = 0;
    // The Win32 signature takes the class name as a non-const pointer, hence the cast.
    return RegCreateKeyExW(parent, path, 0, const_cast<WCHAR*>(className), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
        nullptr, key.Out(), &disposition);
}

TEST(RegistryKeys, DispositionTellsANewKeyFromAnExistingOne)
{
    TestKey test;
    DWORD disposition = 0;
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"Scheduled SMS\\{1}", disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY) << "a path with missing parents is created whole";
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"Scheduled SMS\\{1}", disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    // The parent came into being with the first path, so it already exists, here under another
    // spelling.
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"scheduled sms", disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    // The same tree reached from the root instead of through the handle; {2} is new although its
    // parent is not.
    ASSERT_EQ(CreateWithDisposition(HKEY_CURRENT_USER, u"Test\\Scheduled SMS\\{2}", disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // One entry: the lower-case spelling made no second key, and {1} and {2} lie one level deeper.
    EXPECT_EQ(SubkeyNames(test.key.Get()), std::vector<std::u16string>{u"Scheduled SMS"});
}

TEST(RegistryKeys, NamesMatchWithoutRegardToCaseAndKeepTheCaseTheyWereCreatedWith)
{
    TestKey test;
    DWORD disposition = 0;
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"Dovrane\\Ärger", disposition), ERROR_SUCCESS);
    // Ä and ä must match as well, so folding only the ASCII letters would create a second key
    // here.
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"DOVRANE\\äRGER", disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"TEST\\dovrane\\ÄRGER", 0, KEY_ALL_ACCESS, key.Out()), ERROR_SUCCESS);
    ASSERT_EQ(SetDwordValue(key.Get(), u"MissedCalls", 1), ERROR_SUCCESS);
    // Hits the value just written: the data becomes 2, the name stays "MissedCalls".
    ASSERT_EQ(SetDwordValue(key.Get(), u"MISSEDCALLS", 2), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key.Get()), std::vector<std::u16string>{u"MissedCalls"});
    DWORD value = 0, size = sizeof(value);
    ASSERT_EQ(RegQueryValueExW(key.Get(), u"missedcalls", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);

    ScopedKey parent;
    ASSERT_EQ(RegOpenKeyExW(test.key.Get(), u"dovrane", 0, KEY_READ, parent.Out()), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(parent.Get()), std::vector<std::u16string>{u"Ärger"});
    EXPECT_EQ(SubkeyNames(test.key.Get()), std::vector<std::u16string>{u"Dovrane"});
}

TEST(RegistryKeys, SubkeysEnumerateByNameValuesInTheOrderFirstWritten)
{
    TestKey test;
    DWORD disposition = 0;
    for (const WCHAR* name : {u"b", u"C", u"a"})
        ASSERT_EQ(CreateWithDisposition(test.key.Get(), name, disposition), ERROR_SUCCESS);
    for (const WCHAR* name : {u"Time", u"Body", u"Contacts"})
        ASSERT_EQ(SetDwordValue(test.key.Get(), name, 1), ERROR_SUCCESS);
    ASSERT_EQ(SetDwordValue(test.key.Get(), u"Time", 2), ERROR_SUCCESS);  // a rewrite keeps its place

    // Created as b, C, a. The order ignores case; by plain character codes "C" would come before
    // "a".
    EXPECT_EQ(SubkeyNames(test.key.Get()), (std::vector<std::u16string>{u"a", u"b", u"C"}));
    EXPECT_EQ(ValueNames(test.key.Get()), (std::vector<std::u16string>{u"Time", u"Body", u"Contacts"}));

    WCHAR name[8];
    DWORD length = 8;
    EXPECT_EQ(RegEnumKeyExW(test.key.Get(), 100, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    // Three values have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(RegEnumValueW(test.key.Get(), 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST(RegistryKeys, ANameThatDoesNotFitIsRefusedAndTheNextIndexStillEnumerates)
{
    TestKey test;
    const std::u16string guid = u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";  // 38 characters
    // '0' sorts before '{', which puts the name that does not fit at index 0.
    const std::u16string tooLong = u"0" + guid;                              // 39 characters, enumerated first
    DWORD disposition = 0;
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), tooLong.c_str(), disposition), ERROR_SUCCESS);
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), guid.c_str(), disposition), ERROR_SUCCESS);

    // Room for 38 characters and the terminator; the longer name would need 40.
    WCHAR name[39];
    DWORD length = 39;
    EXPECT_EQ(RegEnumKeyExW(test.key.Get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    // Set again because the length is both input and output, and the refused call may have changed
    // it.
    length = 39;
    ASSERT_EQ(RegEnumKeyExW(test.key.Get(), 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), guid);
    EXPECT_EQ(length, 38u);

    ASSERT_EQ(SetDwordValue(test.key.Get(), u"Contacts", 1), ERROR_SUCCESS);
    WCHAR valueName[8];
    DWORD valueLength = 8;  // "Contacts" needs 9 with its terminator
    EXPECT_EQ(RegEnumValueW(test.key.Get(), 0, valueName, &valueLength, nullptr, nullptr, nullptr, nullptr),
        ERROR_MORE_DATA);
}

TEST(RegistryKeys, EnumeratedValuesCarryTypeAndDataWithTheSizeRules)
{
    TestKey test;
    ASSERT_EQ(SetBytes(test.key.Get(), u"Body", REG_SZ, TextBytes(u"Hi")), ERROR_SUCCESS);
    WCHAR name[8];
    DWORD length = 8, type = 0, size = 0;
    BYTE data[6];
    // With no data buffer this is a size query: "Hi" and its terminator take 6 bytes.
    ASSERT_EQ(RegEnumValueW(test.key.Get(), 0, name, &length, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 6u);
    // Two bytes too few. The call fails but still reports the 6 bytes needed.
    size = 4;
    length = 8;
    EXPECT_EQ(RegEnumValueW(test.key.Get(), 0, name, &length, nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    // Only the name length is reset. The size still holds the 6 from the failed call, which is
    // exactly the length of the buffer.
    length = 8;
    ASSERT_EQ(RegEnumValueW(test.key.Get(), 0, name, &length, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::vector<BYTE>(data, data + size), TextBytes(u"Hi"));
}

TEST(RegistryKeys, DeletingAKeyTakesItsSubkeysAndValuesAndNothingElse)
{
    TestKey test;
    DWORD disposition = 0;
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"Groups\\{A}\\Deep\\Deeper", disposition), ERROR_SUCCESS);
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"Groups\\{B}", disposition), ERROR_SUCCESS);
    // Begins with the same letters as "Groups" but is a sibling, so a deletion that matched paths
    // by their leading text alone would wrongly take it.
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"GroupsKept", disposition), ERROR_SUCCESS);
    {
        // The block closes this handle before the tree above it is deleted.
        ScopedKey deep;
        ASSERT_EQ(RegOpenKeyExW(test.key.Get(), u"Groups\\{A}\\Deep", 0, KEY_SET_VALUE, deep.Out()), ERROR_SUCCESS);
        ASSERT_EQ(SetDwordValue(deep.Get(), u"n", 1), ERROR_SUCCESS);
    }

    // {A} still has Deep and Deeper below it. Desktop Windows refuses to delete such a key with
    // this function; here the whole branch goes.
    ASSERT_EQ(RegDeleteKeyW(test.key.Get(), u"groups\\{a}"), ERROR_SUCCESS);
    ScopedKey groups;
    ASSERT_EQ(RegOpenKeyExW(test.key.Get(), u"Groups", 0, KEY_READ, groups.Out()), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(groups.Get()), std::vector<std::u16string>{u"{B}"});

    // The handle in groups is still open on this key, and the deletion is expected to succeed all
    // the same.
    ASSERT_EQ(RegDeleteKeyW(test.key.Get(), u"Groups"), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(test.key.Get()), std::vector<std::u16string>{u"GroupsKept"});
    // Re-created, the key is empty: nothing of the old tree survives.
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"Groups\\{A}\\Deep", disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ScopedKey deep;
    ASSERT_EQ(RegOpenKeyExW(test.key.Get(), u"Groups\\{A}\\Deep", 0, KEY_READ, deep.Out()), ERROR_SUCCESS);
    // The value "n" was written to this path before the deletion and would show up here if it had
    // been left behind.
    EXPECT_TRUE(ValueNames(deep.Get()).empty());
    EXPECT_TRUE(SubkeyNames(deep.Get()).empty());
}

TEST(RegistryKeys, KeyInformationCountsSubkeysAndValuesInCharactersAndBytes)
{
    TestKey test;
    DWORD disposition = 0;
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"Short", disposition), ERROR_SUCCESS);
    ASSERT_EQ(CreateWithDisposition(test.key.Get(), u"Longer name", disposition, u"Klasse"), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(test.key.Get(), u"Body", REG_SZ, TextBytes(u"Hello")), ERROR_SUCCESS);
    ASSERT_EQ(SetDwordValue(test.key.Get(), u"Time", 1), ERROR_SUCCESS);

    DWORD subkeys = 0, maxSubkey = 0, maxClass = 0, values = 0, maxValueName = 0, maxValue = 0;
    FILETIME written{};
    ASSERT_EQ(RegQueryInfoKeyW(test.key.Get(), nullptr, nullptr, nullptr, &subkeys, &maxSubkey, &maxClass, &values,
                  &maxValueName, &maxValue, nullptr, &written),
        ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 2u);
    // "Longer name" has 11 characters, counted without the terminator, as are the 6 of the class
    // "Klasse".
    EXPECT_EQ(maxSubkey, 11u);
    EXPECT_EQ(maxClass, 6u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxValueName, 4u);
    // In bytes, unlike the name lengths: "Hello" and its terminator are 6 characters, 12 bytes,
    // more than the 4 of the DWORD.
    EXPECT_EQ(maxValue, 12u);
    // A FILETIME counts 100-nanosecond steps from 1601, so the high half is zero only for the
    // first minutes of that year; nonzero shows that the time was filled in.
    EXPECT_NE(written.dwHighDateTime, 0u);

    WCHAR className[7];
    DWORD classLength = 7, nameLength = 16;
    WCHAR name[16];
    // Index 0 is the key created second, since "Longer name" sorts before "Short". Its class needs
    // 7 characters with the terminator.
    ASSERT_EQ(RegEnumKeyExW(test.key.Get(), 0, name, &nameLength, nullptr, className, &classLength, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Longer name");
    EXPECT_EQ(std::u16string(className), u"Klasse");
}

}  // namespace
}  // namespace nimbrel::test
