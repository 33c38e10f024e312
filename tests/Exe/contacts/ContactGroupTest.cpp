// Contact groups in the registry: saving under GUID-named keys, loading with
// the limits on the stored name, the list of all groups, deleting, sending
// to a group through the platform's composer, and the sample groups.
#include "contacts/ContactGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContactsTesting.h"
#include "app/AppGlobals.h"
#include "contacts/ContactGroupList.h"
#include "device/Requests.h"
#include "kernel/Unicode.h"
#include "resources/resource.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// A key name in the form a saved group gets: 32 hex digits, 4 hyphens and 2 braces make 38
// characters.
const std::u16string SomeKey = u"{6B29FC40-CA47-1067-B31D-00DD010662DA}";

std::u16string GroupKey(const std::u16string& name)
{
    // GroupsKeyPath already ends in a backslash, so the name is appended without a separator.
    return std::u16string(GroupsKeyPath) + name;
}

// Gives the bytes of a REG_SZ value with its terminator: "Climbing" has 8 characters and becomes
// (8 + 1) * 2 = 18 bytes.
std::vector<BYTE> TextBytes(const std::u16string& text)
{
    const auto* first = reinterpret_cast<const BYTE*>(text.c_str());
    return std::vector<BYTE>(first, first + (text.size() + 1) * sizeof(WCHAR));
}

// Stores a group as the program stores it.
void StoreGroup(const std::u16string& keyName, const std::u16string& name, const std::vector<DWORD>& ids)
{
    // The null value name addresses the key's default value, which holds the group's name. The
    // member ids go into "Contacts" beside it.
    WriteRawText(GroupKey(keyName), nullptr, name);
    WriteRaw(GroupKey(keyName), u"Contacts", REG_BINARY, IdBytes(ids));
}

// Keeps the recipients of the SMS composer requests only. A request without an account field falls
// back to an empty string and is left out, so it cannot pass for a text.
std::vector<std::string> ComposedRecipients()
{
    std::vector<std::string> recipients;
    for (const auto& request : device::ListRequests()) {
        if (request.kind == "compose" && request.fields.value("pszAccount", "") == "SMS")
            recipients.push_back(request.fields.value("pszTo", ""));
    }
    return recipients;
}

class ContactGroupTest : public ContactsTesting {
protected:
    void SetUp() override
    {
        // The base class comes first because it starts COM. The settings in App are global and
        // outlive a single test, so the sample flag is cleared here and again in TearDown.
        ContactsTesting::SetUp();
        // Loaded as a data file, the library gives its resources without any of its code being
        // run.
        App.ResourceLibrary = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(App.ResourceLibrary, nullptr);
        App.MainWindow.Settings.SampleGrp = FALSE;
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The handle in App is cleared after the library is freed so that
        // nothing later uses a stale one.
        FreeLibrary(App.ResourceLibrary);
        App.ResourceLibrary = nullptr;
        App.MainWindow.Settings.SampleGrp = FALSE;
        ContactsTesting::TearDown();
    }
};

// Two different failures: a group whose text was never set gives E_OUTOFMEMORY, one whose text is
// empty gives E_FAIL. A failed save must leave the key name empty, the group modified and the
// registry without a new key, so that a later save can still succeed.
TEST_F(ContactGroupTest, AGroupWithoutANameIsNotSaved)
{
    ContactGroup unnamed;
    EXPECT_EQ(unnamed.Save(), E_OUTOFMEMORY);
    ContactGroup empty;
    empty.SetText(u"");
    empty.AddContact(4);
    EXPECT_EQ(empty.Save(), E_FAIL);
    EXPECT_EQ(std::u16string(empty.KeyName()), u"");
    EXPECT_TRUE(empty.IsModified());
    EXPECT_TRUE(SubkeyNames(GroupsKeyPath).empty());
}

// Follows one group through a first save, a change and a second save, then reads it back. The raw
// values are compared as well as the loaded group, because Save and Load could share a mistake in
// the format and still agree with each other.
TEST_F(ContactGroupTest, TheFirstSaveNamesTheKeyAndLaterSavesReuseIt)
{
    ContactGroup group;
    group.SetText(u"Climbing");
    group.AddContact(291);
    group.AddContact(1110);
    ASSERT_EQ(group.Save(), S_OK);
    EXPECT_FALSE(group.IsModified());
    const std::u16string keyName = group.KeyName();
    // A GUID in braces is 38 characters long.
    ASSERT_EQ(keyName.size(), 38u);
    EXPECT_EQ(SubkeyNames(GroupsKeyPath), std::vector<std::u16string>{keyName});

    const auto name = ReadRaw(GroupKey(keyName), nullptr);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(name->bytes, TextBytes(u"Climbing"));
    const auto contacts = ReadRaw(GroupKey(keyName), u"Contacts");
    ASSERT_TRUE(contacts.has_value());
    EXPECT_EQ(contacts->type, static_cast<DWORD>(REG_BINARY));
    // Each id takes four bytes, lowest first: 291 is 0x123 and gives 23 01 00 00, 1110 is 0x456
    // and gives 56 04 00 00.
    EXPECT_EQ(contacts->bytes, (std::vector<BYTE>{0x23, 0x01, 0, 0, 0x56, 0x04, 0, 0}));

    // A rename rewrites the same key.
    group.SetText(u"Bouldering");
    group.RemoveContact(291);
    ASSERT_EQ(group.Save(), S_OK);
    EXPECT_EQ(std::u16string(group.KeyName()), keyName);
    EXPECT_EQ(SubkeyNames(GroupsKeyPath), std::vector<std::u16string>{keyName});

    // A fresh object has nothing in memory, so what it shows must have come from the registry.
    ContactGroup loaded;
    ASSERT_EQ(loaded.Load(keyName.c_str()), S_OK);
    EXPECT_EQ(std::u16string(loaded.Text()), u"Bouldering");
    ASSERT_EQ(loaded.ContactCount(), 1u);
    EXPECT_EQ(loaded.ContactAt(0), 1110u);
    EXPECT_FALSE(loaded.IsModified());
}

// Save must write "Contacts" even when it has no bytes, because a key that lacks the value is
// refused on loading, as the NoContacts case below shows.
TEST_F(ContactGroupTest, AGroupSavedWithoutMembersLoadsWithoutMembers)
{
    ContactGroup group;
    group.SetText(u"Nobody yet");
    ASSERT_EQ(group.Save(), S_OK);
    const auto contacts = ReadRaw(GroupKey(group.KeyName()), u"Contacts");
    ASSERT_TRUE(contacts.has_value());
    EXPECT_TRUE(contacts->bytes.empty());
    ContactGroup loaded;
    ASSERT_EQ(loaded.Load(group.KeyName()), S_OK);
    EXPECT_EQ(loaded.ContactCount(), 0u);
}

// A stored key and whether it loads as a group.
struct StoredGroupCase {
    std::string name;
    // The type and the bytes of the name are used only when hasName is set.
    DWORD nameType;
    // No name value at all when absent.
    bool hasName;
    std::vector<BYTE> nameBytes;
    bool hasContacts;
    // The result expected from Load, which also decides whether the group list holds one group or
    // none.
    HRESULT load;
};

class StoredGroupTest : public ContactGroupTest, public ::testing::WithParamInterface<StoredGroupCase> {};

TEST_P(StoredGroupTest, Loads)
{
    const auto& c = GetParam();
    // Creates the key with a value that is no part of a group, which must not disturb loading.
    WriteRaw(GroupKey(SomeKey), u"Unrelated", REG_DWORD, {1, 0, 0, 0});
    if (c.hasName)
        WriteRaw(GroupKey(SomeKey), nullptr, c.nameType, c.nameBytes);
    if (c.hasContacts)
        WriteRaw(GroupKey(SomeKey), u"Contacts", REG_BINARY, IdBytes({17}));
    ContactGroup group;
    EXPECT_EQ(group.Load(SomeKey.c_str()), c.load);

    // The list shows exactly the keys that load, and leaves the others be.
    ContactGroupList list;
    // A key that does not load is no error for the whole list: Reload still gives S_OK and merely
    // leaves it out.
    EXPECT_EQ(list.Reload(), S_OK);
    EXPECT_EQ(list.Count(), SUCCEEDED(c.load) ? 1u : 0u);
    EXPECT_TRUE(KeyExists(GroupKey(SomeKey)));
}

// Adds one byte, so "Team" grows from 10 bytes to 11 and is no longer a whole number of
// characters.
std::vector<BYTE> OddLength(std::vector<BYTE> bytes)
{
    bytes.push_back(0);
    return bytes;
}

// The limit on a name lies between 25 and 26 characters, not counting the terminator. A value of
// no bytes loads as an empty name, although Save refuses to store one, while 4 bytes holding "AB"
// without a terminator are refused.
INSTANTIATE_TEST_SUITE_P(Keys, StoredGroupTest,
    ::testing::Values(
        StoredGroupCase{"Name25", REG_SZ, true, TextBytes(std::u16string(25, u'n')), true, S_OK},
        StoredGroupCase{"Name26", REG_SZ, true, TextBytes(std::u16string(26, u'n')), true, E_FAIL},
        StoredGroupCase{"ExpandSz", REG_EXPAND_SZ, true, TextBytes(u"Team"), true, S_OK},
        StoredGroupCase{"EmptyValueIsAnEmptyName", REG_SZ, true, {}, true, S_OK},
        StoredGroupCase{"NameNotText", REG_DWORD, true, {1, 0, 0, 0}, true, E_FAIL},
        StoredGroupCase{"NameWithoutTerminator", REG_SZ, true, {u'A', 0, u'B', 0}, true, E_FAIL},
        StoredGroupCase{"NameOddLength", REG_SZ, true, OddLength(TextBytes(u"Team")), true, E_FAIL},
        StoredGroupCase{"NoName", REG_SZ, false, {}, true, E_FAIL},
        StoredGroupCase{"NoContacts", REG_SZ, true, TextBytes(u"Team"), false, E_FAIL}),
    NameOfCase());

// A key name of 39 characters is one longer than a GUID in braces. Such a key is skipped even
// though its values are well formed, and the groups around it are still listed.
TEST_F(ContactGroupTest, ReloadListsEveryStoredGroupAndSkipsOverlongKeyNames)
{
    ContactGroupList list;
    EXPECT_EQ(list.Reload(), S_OK) << "no Groups key yet";
    EXPECT_EQ(list.Count(), 0u);

    StoreGroup(u"{A}", u"First", {1, 2});
    StoreGroup(std::u16string(39, u'k'), u"Too long a key", {3});
    StoreGroup(u"{B}", u"Second", {});
    ASSERT_EQ(list.Reload(), S_OK);
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < list.Count(); ++i)
        names.emplace_back(list.At(i)->Text());
    // Sorted so that the check does not depend on the order in which the list holds the groups.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"First", u"Second"}));
    EXPECT_EQ(list.At(list.Count()), nullptr);

    // Every reload starts afresh.
    StoreGroup(u"{C}", u"Third", {});
    ASSERT_EQ(list.Reload(), S_OK);
    // Adding to the old entries instead of replacing them would give 2 + 3 = 5.
    EXPECT_EQ(list.Count(), 3u);
}

// A group that was never saved has no key to remove, so Delete fails. After a successful delete
// the object has lost its members too, not just its key.
TEST_F(ContactGroupTest, DeleteRemovesTheGroupsKey)
{
    ContactGroup never;
    EXPECT_EQ(never.Delete(), E_FAIL);
    ContactGroup group;
    group.SetText(u"Short-lived");
    group.AddContact(5);
    ASSERT_EQ(group.Save(), S_OK);
    EXPECT_EQ(group.Delete(), S_OK);
    EXPECT_TRUE(SubkeyNames(GroupsKeyPath).empty());
    EXPECT_EQ(group.ContactCount(), 0u);
}

// A member's id stays in the group after the contact has left the device, and sending passes over
// it without failing. The others go into one request, in the order they were added, each as "name
// <number>" followed by a semicolon.
TEST_F(ContactGroupTest, SendToGroupAddressesTheComposerToEveryMemberStillKnown)
{
    const DWORD anna = AddDeviceContact(u"Anna Berg", u"+1 555 0100");
    const DWORD gone = AddDeviceContact(u"Gone Away", u"+1 555 0199");
    const DWORD bo = AddDeviceContact(u"Bo Lind", u"+1 555 0101");
    RemoveDeviceContact(gone);
    ContactGroup group;
    group.SetText(u"Family");
    group.AddContact(anna);
    group.AddContact(gone);
    group.AddContact(bo);
    EXPECT_EQ(group.SendToGroup(), S_OK);
    EXPECT_EQ(ComposedRecipients(), std::vector<std::string>{"Anna Berg <+1 555 0100>;Bo Lind <+1 555 0101>;"});
}

// A group without members and a group with only stale ids must end alike, in E_FAIL and with no
// request at all, rather than in a composer without recipients.
TEST_F(ContactGroupTest, SendToGroupOpensNoComposerWithoutAMemberToAddress)
{
    ContactGroup empty;
    empty.SetText(u"Empty");
    EXPECT_EQ(empty.SendToGroup(), E_FAIL);

    const DWORD gone = AddDeviceContact(u"Gone Away", u"+1 555 0199");
    RemoveDeviceContact(gone);
    ContactGroup stale;
    stale.SetText(u"Stale");
    stale.AddContact(gone);
    EXPECT_EQ(stale.SendToGroup(), E_FAIL);
    EXPECT_TRUE(ComposedRecipients().empty());
}

// Reads the names through ContactGroupList, so only keys that load as groups are counted.
std::vector<std::u16string> StoredGroupNames()
{
    ContactGroupList list;
    list.Reload();
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < list.Count(); ++i)
        names.emplace_back(list.At(i)->Text());
    std::sort(names.begin(), names.end());
    return names;
}

std::u16string LibraryString(UINT id)
{
    const WCHAR* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself and returns its
    // length. That text need not end in a zero, hence the copy by length. For a missing string the
    // pointer stays null and the result is empty.
    const int length = LoadStringW(App.ResourceLibrary, id, reinterpret_cast<LPWSTR>(&text), 0);
    return text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}

// The callback counts how often a refresh is asked for. The first call makes the groups, refreshes
// once and sets the flag. The second finds the flag set and returns E_FAIL without a refresh or
// further groups.
TEST_F(ContactGroupTest, SampleGroupsAreMadeOnceWithoutMembers)
{
    int refreshes = 0;
    EXPECT_EQ(CreateSampleGroups([&] {
        ++refreshes;
        return S_OK;
    }),
        S_OK);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(App.MainWindow.Settings.SampleGrp);
    std::vector<std::u16string> expected = {
        LibraryString(IDS_SAMPLE_GROUP1), LibraryString(IDS_SAMPLE_GROUP2), LibraryString(IDS_SAMPLE_GROUP3)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StoredGroupNames(), expected);
    ContactGroupList list;
    list.Reload();
    for (std::size_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.At(i)->ContactCount(), 0u);

    EXPECT_EQ(CreateSampleGroups([&] {
        ++refreshes;
        return S_OK;
    }),
        E_FAIL);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(StoredGroupNames().size(), 3u);
}

// The groups are written before the refresh runs, so they remain when it fails. The callback's
// error is passed on and the flag stays clear.
TEST_F(ContactGroupTest, AFailedRefreshLeavesTheSampleFlagClear)
{
    EXPECT_EQ(CreateSampleGroups([] { return E_FAIL; }), E_FAIL);
    EXPECT_FALSE(App.MainWindow.Settings.SampleGrp);
    EXPECT_EQ(StoredGroupNames().size(), 3u);
}

}  // namespace
}  // namespace nimbrel::test
