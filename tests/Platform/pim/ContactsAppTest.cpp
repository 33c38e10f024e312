// Contacts stored on the device read back through the contacts application
// as a program reads them: GetItemFromOid, then IContact's texts as BSTRs.
#include <gtest/gtest.h>

#include "pim/ContactStore.h"
#include "support/CaseName.h"
#include "PimTesting.h"

namespace nimbrel::test {
namespace {

using pim::ContactRecord;

// A contact to store and read back. Its oid stays 0 in the table; the test works with the id that
// AddContact returns.
struct StoredCase {
    std::string name;
    ContactRecord contact;
};

// GoogleTest finds this by the parameter's type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const StoredCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each empty text must come back as an empty string and not as a failure. U+1F600 lies outside the
// basic plane and takes two UTF-16 units, D83D DE00, so a conversion that handles one unit at a
// time would damage that name.
const std::vector<StoredCase> StoredCases = {
    {"every number", {0, u"Anna Berg", u"+1 555 0100 101", u"+1 555 0100 201", u"+1 555 0100 301"}},
    {"name only", {0, u"Bo Lind", u"", u"", u""}},
    {"work number only", {0, u"Carla Diaz", u"", u"", u"(555) 010-0302"}},
    {"name beyond the basic plane", {0, u"Zoë \U0001F600 Østergård", u"+45 20 00 00 01", u"", u""}},
};

class StoredContacts : public testing::TestWithParam<StoredCase> {
protected:
    // Built before the test body runs, so the device exists and COM is initialised by the time a
    // contact is added.
    ContactsApp contacts;
};

TEST_P(StoredContacts, ReadBackThroughTheirItem)
{
    const ContactRecord& stored = GetParam().contact;
    const DWORD oid = pim::AddContact(stored);
    // Has to come before GetItemFromOid, which answers E_FAIL outside a logon, as the lookup cases
    // below show.
    ASSERT_EQ(contacts.App()->Logon(0), S_OK);

    IDispatch* dispatch = nullptr;
    ASSERT_EQ(contacts.App()->GetItemFromOid(static_cast<long>(oid), &dispatch), S_OK);
    // Takes over the reference returned by the call, so it is released even when a later ASSERT
    // leaves the test early. Being local, it goes before the fixture uninitialises COM.
    ComRef<IDispatch> item(dispatch);
    void* object = nullptr;
    ASSERT_EQ(item->QueryInterface(IID_IContact, &object), S_OK);
    ComRef<IContact> contact(static_cast<IContact*>(object));

    long readOid = 0;
    EXPECT_EQ(contact->get_Oid(&readOid), S_OK);
    EXPECT_EQ(readOid, static_cast<long>(oid));
    std::u16string text;
    // ReadText changes the text only on success. After a failed getter the variable still holds
    // the previous property, which is why the result is checked each time as well.
    EXPECT_EQ(ReadText(contact.get(), &IContact::get_FileAs, text), S_OK);
    EXPECT_EQ(text, stored.fileAs);
    EXPECT_EQ(ReadText(contact.get(), &IContact::get_MobileTelephoneNumber, text), S_OK);
    EXPECT_EQ(text, stored.mobile);
    EXPECT_EQ(ReadText(contact.get(), &IContact::get_HomeTelephoneNumber, text), S_OK);
    EXPECT_EQ(text, stored.home);
    EXPECT_EQ(ReadText(contact.get(), &IContact::get_BusinessTelephoneNumber, text), S_OK);
    EXPECT_EQ(text, stored.work);
}

INSTANTIATE_TEST_SUITE_P(Contacts, StoredContacts, testing::ValuesIn(StoredCases), NameOfCase());

// An id that names no contact: never given, given to a contact since removed,
// or no 32-bit object id at all; and calls outside a logon.
enum class Target { Kept, Removed, Literal };

// One lookup: the steps taken before it, the id asked for and the result expected.
struct LookupCase {
    std::string name;
    bool logon;
    bool logoffAfter;
    Target target;
    long literal;  // the id asked for with Target::Literal
    HRESULT expected;
};

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

// An id in the valid range that names nothing gives ERROR_NOT_FOUND, while a value that cannot be
// an object id gives E_INVALIDARG. 0x100000000 is 2^32 and would become 0 if cut to 32 bits; -1
// would become 0xFFFFFFFF. The two cases outside a logon ask for the kept contact, so E_FAIL can
// come only from the missing logon.
const std::vector<LookupCase> LookupCases = {
    {"the kept contact", true, false, Target::Kept, 0, S_OK},
    {"a removed contact", true, false, Target::Removed, 0, HRESULT_FROM_WIN32(ERROR_NOT_FOUND)},
    {"an id never given", true, false, Target::Literal, 999999, HRESULT_FROM_WIN32(ERROR_NOT_FOUND)},
    {"id zero", true, false, Target::Literal, 0, E_INVALIDARG},
    {"a negative id", true, false, Target::Literal, -1, E_INVALIDARG},
    {"an id above 32 bits", true, false, Target::Literal, 0x100000000L, E_INVALIDARG},
    {"before logon", false, false, Target::Kept, 0, E_FAIL},
    {"after logoff", true, true, Target::Kept, 0, E_FAIL},
};

class ContactLookup : public testing::TestWithParam<LookupCase> {
protected:
    ContactsApp contacts;
};

TEST_P(ContactLookup, FindsOnlyStoredContactsOfALoggedOnApplication)
{
    const auto& c = GetParam();
    const DWORD kept = pim::AddContact({0, u"Kept", u"1", u"", u""});
    // Added and removed again, so that its id was once valid, unlike the literal ids.
    const DWORD removed = pim::AddContact({0, u"Removed", u"2", u"", u""});
    ASSERT_TRUE(pim::RemoveContact(removed));
    if (c.logon) {
        ASSERT_EQ(contacts.App()->Logon(0), S_OK);
    }
    if (c.logoffAfter) {
        ASSERT_EQ(contacts.App()->Logoff(), S_OK);
    }
    const long oid = c.target == Target::Kept ? static_cast<long>(kept)
        : c.target == Target::Removed         ? static_cast<long>(removed)
                                              : c.literal;

    // A non-null start value shows that a failed lookup clears the pointer itself. It is never
    // dereferenced: the failure branch returns before Release.
    IDispatch* item = reinterpret_cast<IDispatch*>(0x1);
    const HRESULT result = contacts.App()->GetItemFromOid(oid, &item);
    EXPECT_EQ(result, c.expected);
    // Follows the actual result and not the expected one, so an item returned by mistake is still
    // released.
    if (FAILED(result)) {
        EXPECT_EQ(item, nullptr);
        return;
    }
    item->Release();
}

INSTANTIATE_TEST_SUITE_P(Ids, ContactLookup, testing::ValuesIn(LookupCases), NameOfCase());

// Removes the newest contact, which is the telling case: with ids 1 and 2, a store that took the
// largest remaining id plus one would give 2 again. The third id must therefore be greater than
// the removed second one, and the listing must keep the order of adding.
TEST(ContactsStore, NeverGivesARemovedContactsIdAgain)
{
    TempDevice device;
    const DWORD first = pim::AddContact({0, u"First", u"", u"", u""});
    const DWORD second = pim::AddContact({0, u"Second", u"", u"", u""});
    ASSERT_TRUE(pim::RemoveContact(second));
    EXPECT_FALSE(pim::RemoveContact(second));
    const DWORD third = pim::AddContact({0, u"Third", u"", u"", u""});
    EXPECT_GT(second, first);
    EXPECT_GT(third, second);
    const auto all = pim::ListContacts();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].fileAs, u"First");
    EXPECT_EQ(all[1].oid, third);
}

// Takes the application through its COM life in order: creation refused before CoInitializeEx, a
// wrong interface refused, then one object reached through two interfaces.
TEST(ContactsApplication, IsCreatedThroughCOMWithItsInterfaces)
{
    TempDevice device;
    void* object = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &object),
        CO_E_NOTINITIALIZED);
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    // The class exists but is no contact. The failed call must also clear the pointer, which still
    // holds the marker 0x1 or whatever the first call left.
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IContact, &object),
        E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object), S_OK);
    ComRef<IDispatch> dispatch(static_cast<IDispatch*>(object));
    void* app = nullptr;
    ASSERT_EQ(dispatch->QueryInterface(IID_IPOutlookApp, &app), S_OK);
    ComRef<IPOutlookApp> application(static_cast<IPOutlookApp*>(app));
    EXPECT_EQ(static_cast<IDispatch*>(application.get()), dispatch.get()) << "one object behind both interfaces";
    // Starts at 9 so that the 0 expected below must have been written by the call.
    UINT count = 9;
    EXPECT_EQ(application->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(application->Logon(0), S_OK);
    EXPECT_EQ(application->Logon(0), S_OK) << "a second logon changes nothing";
    // No contact was added here, so E_POINTER instead of a not-found result shows that the pointer
    // is checked before the id is looked up.
    EXPECT_EQ(application->GetItemFromOid(1001, nullptr), E_POINTER);
    // Both references are dropped by hand, because at the end of the scope they would be released
    // only after CoUninitialize.
    application.reset();
    dispatch.reset();
    CoUninitialize();
}

}  // namespace
}  // namespace nimbrel::test
