/*
 * Answers a MAPI client's IMsgStore calls for one store. Its properties are built anew on each
 * load, mostly from entry ids computed out of the store's id. Opening goes through OpenEntryById
 * with that id, which keeps a caller from reaching another store's objects through this one.
 * Notifications, receive folders and the outgoing queue are refused with MAPI_E_NO_SUPPORT, after
 * clearing the outputs the caller gave, so that no stale pointer is taken for a result.
 */
#include "mapi/MsgStore.h"

#include "cemapi.h"

#include "mapi/EntryId.h"
#include "mapi/OpenEntry.h"

namespace nimbrel::mapi {
namespace {

// Pairs a store property with the role of the folder whose entry id is its value. LoadProperties
// walks the table, so a new line there is enough to publish another folder.
struct FolderProperty {
    ULONG tag;
    FolderRole role;
};

constexpr FolderProperty FolderProperties[] = {
    {PR_IPM_SUBTREE_ENTRYID, FolderRole::Root},
    {PR_CE_IPM_INBOX_ENTRYID, FolderRole::Inbox},
    {PR_IPM_OUTBOX_ENTRYID, FolderRole::Outbox},
    {PR_IPM_SENTMAIL_ENTRYID, FolderRole::Sent},
    {PR_CE_IPM_DRAFTS_ENTRYID, FolderRole::Drafts},
    {PR_IPM_WASTEBASKET_ENTRYID, FolderRole::Deleted},
};

// These flags are accepted but have no effect: OpenEntryById is given no flags. Other bits are
// refused.
constexpr ULONG OpenFlags = MAPI_MODIFY | MAPI_DEFERRED_ERRORS | MAPI_BEST_ACCESS;

}  // namespace

// Parses both ids and compares them after building them anew, so the answer depends on what they
// name and not on the caller's raw bytes.
HRESULT CompareEntryIds(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2, LPENTRYID lpEntryID2,
    ULONG* lpulResult)
{
    if (!lpulResult)
        return MAPI_E_INVALID_PARAMETER;
    *lpulResult = FALSE;
    EntryRef first, second;
    // The result is already FALSE here, so a caller that ignores the error does not take the ids
    // for equal.
    if (FAILED(ParseEntryId(cbEntryID1, lpEntryID1, first)) || FAILED(ParseEntryId(cbEntryID2, lpEntryID2, second)))
        return MAPI_E_INVALID_ENTRYID;
    *lpulResult = MakeEntryId(first) == MakeEntryId(second);
    return S_OK;
}

MsgStore::MsgStore(StoreInfo store) : store_(std::move(store)) {}

bool MsgStore::Offers(REFIID iid) const
{
    return iid == IID_IMsgStore || iid == IID_IMAPIProp;
}

// Ignores the list of wanted tags and gives the full set.
HRESULT MsgStore::LoadProperties(const std::vector<ULONG>*, std::vector<Property>& properties)
{
    // One entry id serves four tags: a store is its own store, and its record key is the same
    // bytes as its entry id.
    const Bytes self = StoreEntryId(store_.id);
    properties = {
        BinaryProperty(PR_ENTRYID, self),
        BinaryProperty(PR_RECORD_KEY, self),
        BinaryProperty(PR_STORE_ENTRYID, self),
        BinaryProperty(PR_STORE_RECORD_KEY, self),
        LongProperty(PR_OBJECT_TYPE, MAPI_STORE),
        TextProperty(PR_DISPLAY_NAME_W, store_.name),
        BinaryProperty(PR_MDB_PROVIDER, ProviderId()),
    };
    for (const auto& folder : FolderProperties)
        properties.push_back(BinaryProperty(folder.tag, FolderEntryId(store_.id, FolderIdOf(store_.id, folder.role))));
    return S_OK;
}

STDMETHODIMP MsgStore::Advise(ULONG, LPENTRYID, ULONG, LPMAPIADVISESINK, ULONG_PTR* lpulConnection)
{
    if (lpulConnection)
        *lpulConnection = 0;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP MsgStore::Unadvise(ULONG_PTR)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP MsgStore::CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2,
    LPENTRYID lpEntryID2, ULONG, ULONG* lpulResult)
{
    return CompareEntryIds(cbEntryID1, lpEntryID1, cbEntryID2, lpEntryID2, lpulResult);
}

STDMETHODIMP MsgStore::OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
    ULONG* lpulObjType, LPUNKNOWN* lppUnk)
{
    // OpenEntryById can throw device::DeviceError, and no exception may leave a COM method, hence
    // Guarded.
    return Guarded([&]() -> HRESULT {
        if (!lppUnk)
            return MAPI_E_INVALID_PARAMETER;
        *lppUnk = nullptr;
        if (ulFlags & ~OpenFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        // No entry id opens the store's root folder.
        if (cbEntryID == 0 && !lpEntryID) {
            // Not const, because LPENTRYID points to writable data. The local keeps the bytes
            // alive until the call returns. A length of 0 with a pointer that is not null does not
            // come here; it is parsed as an entry id.
            Bytes root = FolderEntryId(store_.id, FolderIdOf(store_.id, FolderRole::Root));
            return OpenEntryById(static_cast<ULONG>(root.size()), reinterpret_cast<LPENTRYID>(root.data()),
                lpInterface, store_.id, lpulObjType, lppUnk);
        }
        return OpenEntryById(cbEntryID, lpEntryID, lpInterface, store_.id, lpulObjType, lppUnk);
    });
}

STDMETHODIMP MsgStore::SetReceiveFolder(LPWSTR, ULONG, ULONG, LPENTRYID)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP MsgStore::GetReceiveFolder(LPWSTR, ULONG, ULONG* lpcbEntryID, LPENTRYID* lppEntryID,
    LPWSTR* lppszExplicitClass)
{
    if (lpcbEntryID)
        *lpcbEntryID = 0;
    if (lppEntryID)
        *lppEntryID = nullptr;
    if (lppszExplicitClass)
        *lppszExplicitClass = nullptr;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP MsgStore::GetReceiveFolderTable(ULONG, LPMAPITABLE* lppTable)
{
    if (lppTable)
        *lppTable = nullptr;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP MsgStore::StoreLogoff(ULONG* lpulFlags)
{
    if (!lpulFlags)
        return MAPI_E_INVALID_PARAMETER;
    // There is nothing to close or flush, so the caller's flags are left as they were.
    return S_OK;
}

STDMETHODIMP MsgStore::AbortSubmit(ULONG, LPENTRYID, ULONG)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP MsgStore::GetOutgoingQueue(ULONG, LPMAPITABLE* lppTable)
{
    if (lppTable)
        *lppTable = nullptr;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP MsgStore::SetLockState(LPMESSAGE, ULONG)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP MsgStore::FinishedMsg(ULONG, ULONG, LPENTRYID)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP MsgStore::NotifyNewMail(LPNOTIFICATION)
{
    return MAPI_E_NO_SUPPORT;
}

}  // namespace nimbrel::mapi
