// The record base that groups and scheduled messages share: the contact id
// list with its invariants, the modified flag, the stored "Contacts" value,
// the record's key, and the recipient texts built through the contacts
// application.
#include "contacts/RecipientRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContactsTesting.h"
#include "app/RegKey.h"
#include "strsafe.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// The trailing backslash lets a key name be appended directly, both in the tests and by KeyPath.
constexpr LPCWSTR RecordsPath = u"Software\\Dovrane\\Nimbrel\\Records\\";
// Braces included, this is 38 characters, the same length as the names that Save hands out.
const std::u16string StoredKey = u"{00000000-0000-0000-0000-000000000001}";

// The smallest stored record: only its contacts, under RecordsPath.
class ContactsRecord : public RecipientRecord {
public:
    // The name is set first because KeyPath builds the path from it. A name that is too long ends
    // the load here with the error of SetKeyName unchanged, before the registry is touched.
    HRESULT Load(LPCWSTR keyName) override
    {
        const HRESULT named = SetKeyName(keyName);
        if (FAILED(named))
            return named;
        RegKey key;
        const OwnedText path = KeyPath(RecordsPath);
        // Opening instead of creating means that a load makes no key. Whatever the registry error
        // was, the caller sees E_FAIL.
        if (key.Open(HKEY_CURRENT_USER, path.get(), KEY_READ) != ERROR_SUCCESS)
            return E_FAIL;
        const HRESULT read = ReadContactsValue(key);
        if (FAILED(read))
            return read;
        // Reached only after a successful read: the record now equals what is stored, so it counts
        // as unmodified.
        modified_ = false;
        return S_OK;
    }
    HRESULT Edit(HWND) override { return E_NOTIMPL; }
    HRESULT Delete() override { return DeleteKey(RecordsPath); }

    HRESULT Save()
    {
        // Gives a name to a record that has none and keeps an existing one, so a second Save
        // writes to the same key.
        const HRESULT named = EnsureKeyName();
        if (FAILED(named))
            return named;
        RegKey key;
        const OwnedText path = KeyPath(RecordsPath);
        if (key.Create(HKEY_CURRENT_USER, path.get(), nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                nullptr) != ERROR_SUCCESS)
            return E_FAIL;
        const HRESULT written = WriteContactsValue(key);
        if (FAILED(written))
            return written;
        // Cleared only once the value is written. A failed save returns earlier and leaves the
        // flag as it was.
        modified_ = false;
        return S_OK;
    }

    // Clears the flag between steps without a save, so that the next IsModified check shows the
    // effect of the calls made since.
    void MarkUnmodified() { modified_ = false; }
};

// Reads the list by index, so comparing the result checks the order of the ids as well as their
// values.
std::vector<DWORD> Ids(const RecipientRecord& record)
{
    std::vector<DWORD> ids;
    for (std::size_t i = 0; i < record.ContactCount(); ++i)
        ids.push_back(record.ContactAt(i));
    return ids;
}

class RecipientRecordTest : public ContactsTesting {};

TEST_F(RecipientRecordTest, AddingKeepsTheOrderAndDropsZeroAndRepeats)
{
    ContactsRecord record;
    EXPECT_EQ(record.AddContact(7), S_OK);
    EXPECT_TRUE(record.IsModified());
    record.MarkUnmodified();
    // A repeat succeeds without changing anything.
    EXPECT_EQ(record.AddContact(7), S_OK);
    EXPECT_FALSE(record.IsModified());
    // Zero is reported as a failure, unlike a repeat, but it too leaves the list and the flag
    // alone.
    EXPECT_EQ(record.AddContact(0), E_FAIL);
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(record.AddContact(9), S_OK);
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(Ids(record), (std::vector<DWORD>{7, 9}));
}

TEST_F(RecipientRecordTest, RemovingTakesOutOnlyThatIdAndRefusesAnAbsentOne)
{
    ContactsRecord record;
    for (const DWORD id : {3, 4, 5})
        record.AddContact(id);
    record.MarkUnmodified();
    // 6 was not added and 0 can't be in the list, so both removals fail and the flag stays clear.
    EXPECT_EQ(record.RemoveContact(6), E_FAIL);
    EXPECT_EQ(record.RemoveContact(0), E_FAIL);
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(record.RemoveContact(4), S_OK);
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(Ids(record), (std::vector<DWORD>{3, 5}));
}

TEST_F(RecipientRecordTest, ClearingMarksModifiedEvenWhenAlreadyEmpty)
{
    ContactsRecord record;
    EXPECT_EQ(record.ClearContacts(), S_OK);
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(record.ContactCount(), 0u);
}

TEST_F(RecipientRecordTest, SetTextChangesOnlyForADifferentText)
{
    ContactsRecord record;
    // A null text is answered with E_OUTOFMEMORY and changes nothing.
    EXPECT_EQ(record.SetText(nullptr), E_OUTOFMEMORY);
    EXPECT_FALSE(record.IsModified());
    // The first text always differs from having none.
    EXPECT_EQ(record.SetText(u""), S_OK);
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(record.SetText(u"Family"), S_OK);
    record.MarkUnmodified();
    // Equal characters at another address: the text must be compared by content, because comparing
    // pointers would mark the record modified.
    const std::u16string same = u"Family";
    EXPECT_EQ(record.SetText(same.c_str()), S_OK);
    EXPECT_FALSE(record.IsModified());
    EXPECT_NE(record.Text(), same.c_str()) << "the record keeps its own copy";
    // The comparison is case-sensitive, so a change of one capital letter counts as a new text.
    EXPECT_EQ(record.SetText(u"family"), S_OK);
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(std::u16string(record.Text()), u"family");
}

TEST_F(RecipientRecordTest, ContactsToBufferWritesLittleEndianIdsInOrder)
{
    ContactsRecord record;
    record.AddContact(291);
    record.AddContact(1110);
    BYTE* buffer = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(record.ContactsToBuffer(&buffer, &bytes), S_OK);
    ASSERT_NE(buffer, nullptr);
    // Four bytes for each id, lowest byte first: 291 is 0x0123 and gives 23 01 00 00, 1110 is
    // 0x0456 and gives 56 04 00 00.
    EXPECT_EQ(std::vector<BYTE>(buffer, buffer + bytes), (std::vector<BYTE>{0x23, 0x01, 0, 0, 0x56, 0x04, 0, 0}));
    // The caller owns the buffer and releases it with LocalFree, which returns null on success.
    EXPECT_EQ(LocalFree(reinterpret_cast<HLOCAL>(buffer)), nullptr);
}

TEST_F(RecipientRecordTest, ContactsToBufferRefusesAnEmptyListAndMissingOutArguments)
{
    ContactsRecord record;
    // Both outputs start with values other than null and zero, so the checks below prove that the
    // failing call resets them.
    BYTE* buffer = reinterpret_cast<BYTE*>(1);
    DWORD bytes = 5;
    EXPECT_EQ(record.ContactsToBuffer(&buffer, &bytes), E_FAIL);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(bytes, 0u);
    // With an id in the list, the two refusals that follow can only come from the missing
    // argument, not from an empty list.
    record.AddContact(1);
    EXPECT_EQ(record.ContactsToBuffer(nullptr, &bytes), E_INVALIDARG);
    EXPECT_EQ(record.ContactsToBuffer(&buffer, nullptr), E_INVALIDARG);
    // A length of 4 would hold one id, so the null pointer is the only thing wrong here.
    EXPECT_EQ(record.ContactsFromBuffer(nullptr, 4), E_INVALIDARG);
}

// What a stored "Contacts" value loads as.
struct StoredContactsCase {
    std::string name;
    // No value at all when empty and `present` is false.
    bool present;
    DWORD type;
    std::vector<BYTE> bytes;
    HRESULT load;
    // Compared only when the load is expected to succeed.
    std::vector<DWORD> ids;
};

class StoredContactsTest : public ContactsTesting, public ::testing::WithParamInterface<StoredContactsCase> {};

TEST_P(StoredContactsTest, Loads)
{
    const auto& c = GetParam();
    const std::u16string key = std::u16string(RecordsPath) + StoredKey;
    // An unrelated value makes the key exist in every case. "Missing" therefore fails because the
    // value is absent, not because the key can't be opened.
    WriteRawText(key, u"Other", u"x");
    if (c.present)
        WriteRaw(key, u"Contacts", c.type, c.bytes);
    ContactsRecord record;
    EXPECT_EQ(record.Load(StoredKey.c_str()), c.load);
    if (FAILED(c.load))
        return;
    EXPECT_EQ(Ids(record), c.ids);
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(std::u16string(record.KeyName()), StoredKey);
}

// Makes a length that is no multiple of four: three ids take 12 bytes, the 13th belongs to no
// whole id and is ignored on loading.
std::vector<BYTE> WithExtraByte(std::vector<BYTE> bytes)
{
    bytes.push_back(0x7F);
    return bytes;
}

// Loading follows the rules of AddContact: a repeat or a zero is dropped without failing the load.
// Three bytes hold no whole id and give an empty list with S_OK. An absent value or one of another
// type fails; "NotBinary" carries the bytes of a valid id, so its type alone decides.
INSTANTIATE_TEST_SUITE_P(Values, StoredContactsTest,
    ::testing::Values(StoredContactsCase{"TwoIds", true, REG_BINARY, IdBytes({291, 1110}), S_OK, {291, 1110}},
        StoredContactsCase{"RepeatAndTrailingByte", true, REG_BINARY, WithExtraByte(IdBytes({5, 5, 6})), S_OK, {5, 6}},
        StoredContactsCase{"ZeroIdDropped", true, REG_BINARY, IdBytes({0, 8}), S_OK, {8}},
        StoredContactsCase{"LengthZero", true, REG_BINARY, {}, S_OK, {}},
        StoredContactsCase{"ShorterThanAnId", true, REG_BINARY, {1, 2, 3}, S_OK, {}},
        StoredContactsCase{"Missing", false, REG_BINARY, {}, E_FAIL, {}},
        StoredContactsCase{"NotBinary", true, REG_DWORD, IdBytes({5}), E_FAIL, {}}),
    NameOfCase());

TEST_F(RecipientRecordTest, SavingAnEmptyListStoresAValueOfLengthZero)
{
    ContactsRecord record;
    // ContactsToBuffer refuses an empty list, yet saving one must succeed. The value has to be
    // written even at length zero, because Load fails when it is missing.
    ASSERT_EQ(record.Save(), S_OK);
    const std::u16string name = record.KeyName();
    // 36 characters of a GUID and its two braces.
    ASSERT_EQ(name.size(), 38u);
    EXPECT_EQ(name.front(), u'{');
    EXPECT_EQ(name.back(), u'}');
    const auto value = ReadRaw(std::u16string(RecordsPath) + name, u"Contacts");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_TRUE(value->bytes.empty());

    ContactsRecord loaded;
    EXPECT_EQ(loaded.Load(name.c_str()), S_OK);
    EXPECT_EQ(loaded.ContactCount(), 0u);
}

TEST_F(RecipientRecordTest, KeyNameIsGivenOnceAndTooLongNamesDoNotLoad)
{
    ContactsRecord record;
    record.AddContact(12);
    ASSERT_EQ(record.Save(), S_OK);
    // A copy, so that the comparison after the second save doesn't read the record's own name on
    // both sides.
    const std::u16string first = record.KeyName();
    record.AddContact(13);
    ASSERT_EQ(record.Save(), S_OK);
    EXPECT_EQ(std::u16string(record.KeyName()), first);
    // A single subkey shows that the second save reused the first key.
    EXPECT_EQ(SubkeyNames(RecordsPath), std::vector<std::u16string>{first});
    EXPECT_EQ(std::u16string(record.KeyPath(u"Parent\\").get()), u"Parent\\" + first);

    ContactsRecord other;
    EXPECT_EQ(other.Load(u""), E_FAIL);
    // One character more than the 38 of a generated name.
    const std::u16string tooLong(39, u'x');
    EXPECT_EQ(other.Load(tooLong.c_str()), STRSAFE_E_INSUFFICIENT_BUFFER);
}

TEST_F(RecipientRecordTest, DeleteKeyRemovesTheKeyAndEmptiesTheContacts)
{
    // Never saved or loaded, this record has no key that could be deleted.
    ContactsRecord never;
    EXPECT_EQ(never.Delete(), E_FAIL);

    ContactsRecord record;
    record.AddContact(21);
    ASSERT_EQ(record.Save(), S_OK);
    const std::u16string key = std::u16string(RecordsPath) + record.KeyName();
    ASSERT_TRUE(KeyExists(key));
    // Sets the flag again after Save cleared it, so that the check after Delete can show that
    // deleting doesn't reset it.
    record.AddContact(22);
    EXPECT_EQ(record.Delete(), S_OK);
    EXPECT_FALSE(KeyExists(key));
    EXPECT_EQ(record.ContactCount(), 0u);
    EXPECT_TRUE(record.IsModified()) << "deleting leaves the flag as it was";
    // Gone already.
    EXPECT_EQ(record.Delete(), E_FAIL);
}

// Provides two device contacts. The second has brackets in its name and a semicolon in its number,
// the same characters that BuildRecipientText uses as separators.
class RecipientTextTest : public ContactsTesting {
protected:
    void SetUp() override
    {
        ContactsTesting::SetUp();
        anna_ = AddDeviceContact(u"Anna Berg", u"+1 555 0100");
        bo_ = AddDeviceContact(u"Bo <Lind>", u"555;0101");
    }

    DWORD anna_ = 0;
    DWORD bo_ = 0;
};

TEST_F(RecipientTextTest, WithNumbersEachContactIsNameAndNumberInBrackets)
{
    ContactsRecord record;
    record.AddContact(anna_);
    record.AddContact(bo_);
    OwnedText text;
    EXPECT_EQ(record.BuildRecipientText(text, true), S_OK);
    ASSERT_TRUE(text);
    // Brackets and semicolons inside names and numbers are taken as they are.
    EXPECT_EQ(std::u16string(text.get()), u"Anna Berg <+1 555 0100>;Bo <Lind> <555;0101>;");
}

TEST_F(RecipientTextTest, WithoutNumbersEachNameEndsInSemicolonAndSpace)
{
    ContactsRecord record;
    // Added in the reverse of the order in which SetUp created them, to show that the text follows
    // the record's list and not the device.
    record.AddContact(bo_);
    record.AddContact(anna_);
    OwnedText text;
    EXPECT_EQ(record.BuildRecipientText(text, false), S_OK);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::u16string(text.get()), u"Bo <Lind>; Anna Berg; ");
}

TEST_F(RecipientTextTest, ContactsNoLongerOnTheDeviceAreLeftOut)
{
    ContactsRecord record;
    record.AddContact(anna_);
    record.AddContact(bo_);
    // Removes the contact from the device only; the record isn't told and finds out when it builds
    // the text.
    RemoveDeviceContact(anna_);
    OwnedText text;
    EXPECT_EQ(record.BuildRecipientText(text, true), S_OK);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::u16string(text.get()), u"Bo <Lind> <555;0101>;");
    EXPECT_EQ(record.ContactCount(), 2u) << "the id stays in the list";

    RemoveDeviceContact(bo_);
    // The text still holds the result of the previous call, so the check below shows that a failed
    // build empties it instead of leaving the old text behind.
    EXPECT_EQ(record.BuildRecipientText(text, true), E_FAIL);
    EXPECT_FALSE(text);
}

TEST_F(RecipientTextTest, AnEmptyListGivesNoText)
{
    ContactsRecord record;
    OwnedText text;
    EXPECT_EQ(record.BuildRecipientText(text, false), E_FAIL);
    EXPECT_FALSE(text);
}

}  // namespace
}  // namespace nimbrel::test
