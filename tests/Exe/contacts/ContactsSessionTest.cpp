// The session with the contacts application: opened once, contacts found by
// their object ids, their display name and text number read.
#include "contacts/ContactsSession.h"

#include <gtest/gtest.h>

#include <string>

#include "ContactsTesting.h"

namespace nimbrel::test {
namespace {

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class ContactsSessionTest : public ContactsTesting {};

// The same id is looked up before Open, while open and after Close, so only the state of the
// session can explain the different results.
TEST_F(ContactsSessionTest, FindsContactsOnlyWhileOpen)
{
    const DWORD id = AddDeviceContact(u"Cleo Dahl", u"+46 70 123");
    ContactsSession session;
    InterfaceRef<IContact> contact;
    EXPECT_EQ(session.FindContact(id, contact), E_FAIL);

    ASSERT_EQ(session.Open(nullptr), S_OK);
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(session.Open(nullptr), S_OK) << "a second open changes nothing";
    ASSERT_EQ(session.FindContact(id, contact), S_OK);
    OwnedBstr name;
    OwnedBstr number;
    EXPECT_EQ(ContactsSession::DisplayName(contact.Get(), name), S_OK);
    EXPECT_EQ(ContactsSession::TextNumber(contact.Get(), number), S_OK);
    EXPECT_EQ(std::u16string(name.get()), u"Cleo Dahl");
    EXPECT_EQ(std::u16string(number.get()), u"+46 70 123");

    session.Close();
    EXPECT_FALSE(session.IsOpen());
    // The reference still holds the contact found earlier. A failed search must empty it, or the
    // caller would go on with an old contact.
    EXPECT_EQ(session.FindContact(id, contact), E_FAIL);
    EXPECT_FALSE(contact);
}

TEST_F(ContactsSessionTest, ContactNameFailsForAContactThatIsGone)
{
    const DWORD kept = AddDeviceContact(u"Dan Ek", u"1");
    const DWORD gone = AddDeviceContact(u"Eva Fors", u"2");
    RemoveDeviceContact(gone);
    ContactsSession session;
    ASSERT_EQ(session.Open(nullptr), S_OK);
    OwnedBstr name;
    EXPECT_EQ(session.ContactName(kept, name), S_OK);
    EXPECT_EQ(std::u16string(name.get()), u"Dan Ek");
    // The name still holds "Dan Ek" from the call before, which shows that a failure clears the
    // string and does not leave the previous contact's name.
    EXPECT_TRUE(FAILED(session.ContactName(gone, name)));
    EXPECT_FALSE(name);
    // Id 0 belongs to no contact, and DisplayName refuses a null contact with E_INVALIDARG.
    EXPECT_TRUE(FAILED(session.ContactName(0, name)));
    EXPECT_EQ(ContactsSession::DisplayName(nullptr, name), E_INVALIDARG);
}

}  // namespace
}  // namespace nimbrel::test
