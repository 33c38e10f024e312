// The session, the stores table, the folder entry ids of a store and the
// opening of objects by entry id, and the errors for bad arguments.
#include <gtest/gtest.h>

#include "MapiTesting.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

class Stores : public testing::Test {
protected:
    // The fixture opens no session itself, because one of the tests has to start while MAPI is not
    // yet initialised.
    TempDevice device;
};

TEST_F(Stores, TheStoresTableListsEveryAccountAndTheSmsStoreOpensWithItsFolders)
{
    SmsSession store;
    ASSERT_EQ(store.result, S_OK);
    for (auto kind : {Kind::Inbox, Kind::Sent, Kind::Drafts})
        EXPECT_NE(store.Folder(kind), nullptr);

    Ref<IMAPITable> table;
    ASSERT_EQ(store.Session()->GetMsgStoresTable(0, Out(table)), S_OK);
    Rows rows;
    // Asks for up to ten rows although two are expected, so an extra account would show up in the
    // comparison of names below.
    ASSERT_EQ(table->QueryRows(10, 0, Out(rows)), S_OK);
    std::vector<std::u16string> names;
    for (ULONG i = 0; i < rows->cRows; ++i) {
        // Looked up by tag, so the test does not depend on the order of the table's columns.
        const auto* name = FindValue(rows->aRow[i].lpProps, rows->aRow[i].cValues, PR_DISPLAY_NAME_W);
        ASSERT_NE(name, nullptr);
        names.push_back(name->Value.lpszW);
    }
    // The SMS store is not the first row: finding it by name is a real search.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"ActiveSync", u"SMS"}));

    // No entry id opens the store's root, whose hierarchy lists the folders.
    Ref<IMAPIFolder> root;
    ULONG type = 0;
    ASSERT_EQ(store.Store()->OpenEntry(0, nullptr, nullptr, 0, &type, Out(root).Unknown()), S_OK);
    EXPECT_EQ(type, MAPI_FOLDER);
    Ref<IMAPITable> hierarchy;
    ASSERT_EQ(root->GetHierarchyTable(0, Out(hierarchy)), S_OK);
    ULONG folders = 0;
    EXPECT_EQ(hierarchy->GetRowCount(0, &folders), S_OK);
    // The five folders are those of the FolderEntryIds cases below: inbox, sent, drafts, outbox
    // and deleted items.
    EXPECT_EQ(folders, 5u);
}

struct FolderCase {
    std::string name;
    // The property of the store that holds the folder's entry id.
    ULONG tag;
    const char16_t* displayName;
};

class FolderEntryIds : public testing::TestWithParam<FolderCase> {
protected:
    TempDevice device;
};

TEST_P(FolderEntryIds, NameAFolderOfTheStoreThatStaysTheSameInEverySession)
{
    std::vector<BYTE> first;
    // Each pass logs on anew and ends its session at the closing brace. The id of the first pass
    // is therefore kept as a copy of its bytes and not as a pointer into the property buffer.
    for (int session = 0; session < 2; ++session) {
        SmsSession store;
        ASSERT_EQ(store.result, S_OK);
        // The macro declares a structure with room for one tag, laid out like SPropTagArray with
        // the count first. That is why it can be cast to LPSPropTagArray for the call.
        SizedSPropTagArray(1, tags) = {1, {GetParam().tag}};
        ULONG count = 0;
        MapiBuffer<SPropValue> values;
        ASSERT_EQ(store.Store()->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), MAPI_UNICODE, &count, Out(values)), S_OK);
        ASSERT_EQ(count, 1u);
        // GetProps reports a property it cannot deliver by changing the type in its tag to
        // PT_ERROR. The tag must match before Value.bin may be read.
        ASSERT_EQ(values->ulPropTag, GetParam().tag);
        const SBinary& id = values->Value.bin;
        std::vector<BYTE> bytes(id.lpb, id.lpb + id.cb);
        if (session == 0)
            first = bytes;
        // In the first pass this compares the id with itself. The second pass is the one that
        // proves the id stable.
        EXPECT_EQ(bytes, first);

        Ref<IMAPIFolder> folder;
        ULONG type = 0;
        ASSERT_EQ(store.Store()->OpenEntry(id.cb, reinterpret_cast<LPENTRYID>(id.lpb), nullptr, 0, &type,
                      Out(folder).Unknown()),
            S_OK);
        EXPECT_EQ(type, MAPI_FOLDER);
        SizedSPropTagArray(2, folderTags) = {2, {PR_DISPLAY_NAME_W, PR_ENTRYID}};
        MapiBuffer<SPropValue> folderValues;
        ASSERT_EQ(folder->GetProps(reinterpret_cast<LPSPropTagArray>(&folderTags), 0, &count, Out(folderValues)), S_OK);
        EXPECT_EQ(std::u16string(folderValues.get()[0].Value.lpszW), GetParam().displayName);
        // The folder's own PR_ENTRYID must equal the id the store gave for it, so an id taken from
        // either place can be used or compared.
        const SBinary& own = folderValues.get()[1].Value.bin;
        EXPECT_EQ(std::vector<BYTE>(own.lpb, own.lpb + own.cb), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderEntryIds,
    testing::Values(FolderCase{"inbox", PR_CE_IPM_INBOX_ENTRYID, u"Inbox"},
        FolderCase{"sent", PR_IPM_SENTMAIL_ENTRYID, u"Sent Items"},
        FolderCase{"drafts", PR_CE_IPM_DRAFTS_ENTRYID, u"Drafts"},
        FolderCase{"outbox", PR_IPM_OUTBOX_ENTRYID, u"Outbox"},
        FolderCase{"deleted", PR_IPM_WASTEBASKET_ENTRYID, u"Deleted Items"}),
    NameOfCase());

TEST_F(Stores, InitialisationIsCountedAndALogonNeedsIt)
{
    // Nothing has called MAPIInitialize yet, so the logon is refused.
    Ref<IMAPISession> session;
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, Out(session)), MAPI_E_NOT_INITIALIZED);
    ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
    ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
    // Two initialisations less one leave a count of 1, and the logon still works. The second
    // MAPIUninitialize brings it to 0, and the next logon is refused again.
    MAPIUninitialize();
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, Out(session)), S_OK);
    MAPIUninitialize();
    // A separate variable, because the session opened before is still needed for the checks that
    // follow.
    Ref<IMAPISession> refused;
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, Out(refused)), MAPI_E_NOT_INITIALIZED);
    // The session opened before stays usable until it is released.
    Ref<IMAPITable> table;
    EXPECT_EQ(session->GetMsgStoresTable(0, Out(table)), S_OK);
    // Logoff, unlike MAPIUninitialize, ends the session itself: the same call that just succeeded
    // now fails although the object is still held.
    EXPECT_EQ(session->Logoff(0, 0, 0), S_OK);
    EXPECT_EQ(session->GetMsgStoresTable(0, Out(table)), MAPI_E_END_OF_SESSION);
}

// Entry ids that name nothing of this store, or not what the call opens.
struct BadIdCase {
    std::string name;
    // Receives the valid entry id of the inbox and returns the altered one, so each case differs
    // from a working id only in what it changes.
    std::function<std::vector<BYTE>(const std::vector<BYTE>& inbox)> make;
    HRESULT storeOpen;    // IMsgStore::OpenEntry
    HRESULT sessionOpen;  // IMAPISession::OpenMsgStore
};

void PrintTo(const BadIdCase& c, std::ostream* out)
{
    *out << c.name;
}

// Takes the id by value, so the caller's bytes stay as they were, and calls can be nested to
// change several bytes. The position is not checked: it must lie within the id.
std::vector<BYTE> Changed(std::vector<BYTE> id, std::size_t at, BYTE value)
{
    id[at] = value;
    return id;
}

class BadEntryIds : public testing::TestWithParam<BadIdCase> {
protected:
    TempDevice device;
};

TEST_P(BadEntryIds, AreRefusedWithTheStoresErrors)
{
    SmsSession store;
    ASSERT_EQ(store.result, S_OK);
    SizedSPropTagArray(1, tags) = {1, {PR_CE_IPM_INBOX_ENTRYID}};
    ULONG count = 0;
    MapiBuffer<SPropValue> values;
    ASSERT_EQ(store.Store()->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, Out(values)), S_OK);
    std::vector<BYTE> id = GetParam().make(std::vector<BYTE>(values->Value.bin.lpb, values->Value.bin.lpb + values->Value.bin.cb));
    // Points into the vector's own storage, so the vector must stay alive and unchanged in size
    // until both calls are done.
    auto* entry = reinterpret_cast<LPENTRYID>(id.data());
    Ref<IUnknown> object;
    ULONG type = 0;
    EXPECT_EQ(store.Store()->OpenEntry(static_cast<ULONG>(id.size()), entry, nullptr, 0, &type, Out(object)),
        GetParam().storeOpen);
    // A refused call must also leave the out pointer empty, so that no caller goes on with an
    // object it was not given.
    EXPECT_FALSE(object);
    Ref<IMsgStore> opened;
    // This call wants the id of a store. Even an id that is well formed for a folder or a message
    // is invalid here.
    EXPECT_EQ(store.Session()->OpenMsgStore(0, static_cast<ULONG>(id.size()), entry, nullptr, 0, Out(opened)),
        GetParam().sessionOpen);
    EXPECT_FALSE(opened);
}

// The first four ids are malformed or belong elsewhere, and both calls reject them as invalid. The
// last two have a valid form but name something that is not there, so the store answers
// MAPI_E_NOT_FOUND while the session still answers MAPI_E_INVALID_ENTRYID. Nested changes run from
// the inside out: the message case first alters byte 20, then 28, then 32.
INSTANTIATE_TEST_SUITE_P(Cases, BadEntryIds,
    testing::Values(
        BadIdCase{"short", [](auto id) { id.pop_back(); return id; }, MAPI_E_INVALID_ENTRYID, MAPI_E_INVALID_ENTRYID},
        BadIdCase{"another provider", [](auto id) { return Changed(id, 5, 0xEE); }, MAPI_E_INVALID_ENTRYID,
            MAPI_E_INVALID_ENTRYID},
        BadIdCase{"unknown kind", [](auto id) { return Changed(id, 20, 9); }, MAPI_E_INVALID_ENTRYID,
            MAPI_E_INVALID_ENTRYID},
        BadIdCase{"folder of another store", [](auto id) { return Changed(Changed(id, 24, 1), 28, 2); },
            MAPI_E_INVALID_ENTRYID, MAPI_E_INVALID_ENTRYID},
        BadIdCase{"folder that does not exist", [](auto id) { return Changed(id, 28, 0x77); }, MAPI_E_NOT_FOUND,
            MAPI_E_INVALID_ENTRYID},
        BadIdCase{"message that does not exist", [](auto id) { return Changed(Changed(Changed(id, 20, 3), 28, 0), 32, 9); },
            MAPI_E_NOT_FOUND, MAPI_E_INVALID_ENTRYID}),
    NameOfCase());

TEST_F(Stores, NullOutPointersAndUnknownFlagsAreRefused)
{
    SmsSession store;
    ASSERT_EQ(store.result, S_OK);
    // The open session means MAPI is initialised, so the null pointer is the only reason left for
    // this logon to fail.
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, nullptr), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(store.Session()->GetMsgStoresTable(0, nullptr), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(store.Session()->OpenMsgStore(0, 0, nullptr, nullptr, 0, nullptr), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(store.Session()->OpenEntry(0, nullptr, nullptr, 0, nullptr, nullptr), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(store.Store()->GetProps(nullptr, 0, nullptr, nullptr), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(store.Folder(Kind::Inbox)->GetContentsTable(0, nullptr), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(store.Folder(Kind::Inbox)->CreateMessage(nullptr, 0, nullptr), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(store.Folder(Kind::Inbox)->DeleteMessages(nullptr, 0, nullptr, 0), MAPI_E_INVALID_PARAMETER);
    // From here on the out pointers are valid, so the unknown flag and then the wrong interface
    // are the only faults, and each has its own error code.
    Ref<IMAPITable> table;
    EXPECT_EQ(store.Folder(Kind::Inbox)->GetContentsTable(0x100, Out(table)), MAPI_E_UNKNOWN_FLAGS);
    EXPECT_FALSE(table);
    Ref<IMessage> message;
    EXPECT_EQ(store.Folder(Kind::Inbox)->CreateMessage(&IID_IMAPITable, 0, Out(message)), MAPI_E_INTERFACE_NOT_SUPPORTED);
    EXPECT_FALSE(message);
}

TEST_F(Stores, AnObjectOffersTheInterfacesOfItsChainOnly)
{
    SmsSession store;
    ASSERT_EQ(store.result, S_OK);
    IMAPIFolder* folder = store.Folder(Kind::Inbox);
    // The chain from the base to the most derived interface. Each inherits from the one before it.
    for (const IID* iid : {&IID_IUnknown, &IID_IMAPIProp, &IID_IMAPIContainer, &IID_IMAPIFolder}) {
        Ref<IUnknown> other;
        EXPECT_EQ(folder->QueryInterface(*iid, reinterpret_cast<void**>(static_cast<IUnknown**>(Out(other)))), S_OK);
        // With single inheritance all these interfaces share one address, so the pointers can be
        // compared directly. It shows that the query returned the same object and not a wrapper.
        EXPECT_EQ(static_cast<void*>(other.Get()), static_cast<void*>(folder));
    }
    Ref<IUnknown> none;
    // IMessage also derives from IMAPIProp, but it is a sibling of the folder's chain and not part
    // of it, so the folder must refuse it.
    EXPECT_EQ(folder->QueryInterface(IID_IMessage, reinterpret_cast<void**>(static_cast<IUnknown**>(Out(none)))),
        E_NOINTERFACE);
    EXPECT_FALSE(none);
}

}  // namespace
}  // namespace nimbrel::test
