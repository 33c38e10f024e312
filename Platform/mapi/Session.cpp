/*
 * Lists the device's stores as table rows and opens stores and other objects by entry id. The
 * entry id that StoreRow puts in a row is what OpenMsgStore later parses back into a store number,
 * so the two must agree on the format. The calls that list, open or compare check loggedOff_,
 * which Logoff sets and nothing clears. Calls that return an object clear the caller's pointer
 * before any other check can fail, so a failed call leaves null there.
 */
#include "mapi/Session.h"

#include "mapicode.h"
#include "mapitags.h"

#include "mapi/ApiGuard.h"
#include "mapi/EntryId.h"
#include "mapi/ListTable.h"
#include "mapi/MsgStore.h"
#include "mapi/OpenEntry.h"
#include "mapi/PropertySource.h"
#include "mapi/Ref.h"
#include "mapi/StoreData.h"

namespace nimbrel::mapi {
namespace {

// The flags OpenMsgStore accepts. They are only checked, so accepting one here does not change how
// the store is opened.
constexpr ULONG StoreOpenFlags =
    MDB_NO_DIALOG | MDB_WRITE | MDB_TEMPORARY | MDB_NO_MAIL | MAPI_DEFERRED_ERRORS | MAPI_BEST_ACCESS;
constexpr ULONG OpenFlags = MAPI_MODIFY | MAPI_DEFERRED_ERRORS | MAPI_BEST_ACCESS;

Row StoreRow(const StoreInfo& store)
{
    // One id serves as entry id, instance key and record key, so a row can be matched to its store
    // by any of the three. PR_DEFAULT_STORE is FALSE in every row: no store is presented as the
    // default.
    const Bytes id = StoreEntryId(store.id);
    return {
        BinaryProperty(PR_ENTRYID, id),
        TextProperty(PR_DISPLAY_NAME_W, store.name),
        BinaryProperty(PR_INSTANCE_KEY, id),
        BinaryProperty(PR_RECORD_KEY, id),
        LongProperty(PR_OBJECT_TYPE, MAPI_STORE),
        LongProperty(PR_DEFAULT_STORE, FALSE),
        BinaryProperty(PR_MDB_PROVIDER, ProviderId()),
    };
}

}  // namespace

bool Session::Offers(REFIID iid) const
{
    return iid == IID_IMAPISession;
}

STDMETHODIMP Session::GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError)
{
    return property_calls::GetLastError(hResult, ulFlags, lppMAPIError);
}

STDMETHODIMP Session::GetMsgStoresTable(ULONG ulFlags, LPMAPITABLE* lppTable)
{
    return Guarded([&]() -> HRESULT {
        if (!lppTable)
            return MAPI_E_INVALID_PARAMETER;
        *lppTable = nullptr;
        if (loggedOff_)
            return MAPI_E_END_OF_SESSION;
        if (ulFlags & ~MAPI_UNICODE)
            return MAPI_E_UNKNOWN_FLAGS;
        std::vector<Row> rows;
        // The rows are built in full before the table exists, so the table is filled from one
        // reading of the stores.
        for (const auto& store : ListStores())
            rows.push_back(StoreRow(store));
        *lppTable = new ListTable(std::move(rows));
        return S_OK;
    });
}

STDMETHODIMP Session::OpenMsgStore(ULONG_PTR, ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface,
    ULONG ulFlags, LPMDB* lppMDB)
{
    return Guarded([&]() -> HRESULT {
        if (!lppMDB)
            return MAPI_E_INVALID_PARAMETER;
        *lppMDB = nullptr;
        if (loggedOff_)
            return MAPI_E_END_OF_SESSION;
        if (ulFlags & ~StoreOpenFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        EntryRef ref;
        // An id can parse well and still name a folder or message; the kind check refuses those
        // here. A proper store id without a row in device.db gets MAPI_E_NOT_FOUND below instead.
        if (FAILED(ParseEntryId(cbEntryID, lpEntryID, ref)) || ref.kind != ObjectKind::Store)
            return MAPI_E_INVALID_ENTRYID;
        const auto store = FindStore(ref.store);
        if (!store)
            return MAPI_E_NOT_FOUND;
        // The holder releases the new store if the interface check fails; Detach gives its
        // reference to the caller on success.
        Ref<MsgStore> opened(new MsgStore(*store));
        // The same pointer answers for all three interfaces, and a null lpInterface asks for it
        // too.
        if (lpInterface && *lpInterface != IID_IMsgStore && *lpInterface != IID_IMAPIProp &&
            *lpInterface != IID_IUnknown)
            return MAPI_E_INTERFACE_NOT_SUPPORTED;
        *lppMDB = opened.Detach();
        return S_OK;
    });
}

STDMETHODIMP Session::OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
    ULONG* lpulObjType, LPUNKNOWN* lppUnk)
{
    return Guarded([&]() -> HRESULT {
        if (!lppUnk)
            return MAPI_E_INVALID_PARAMETER;
        *lppUnk = nullptr;
        if (loggedOff_)
            return MAPI_E_END_OF_SESSION;
        if (ulFlags & ~OpenFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        // The caller's flags stop here: they are checked above but not passed on.
        return OpenEntryById(cbEntryID, lpEntryID, lpInterface, 0, lpulObjType, lppUnk);
    });
}

STDMETHODIMP Session::CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2, LPENTRYID lpEntryID2,
    ULONG, ULONG* lpulResult)
{
    if (loggedOff_)
        return MAPI_E_END_OF_SESSION;
    return CompareEntryIds(cbEntryID1, lpEntryID1, cbEntryID2, lpEntryID2, lpulResult);
}

STDMETHODIMP Session::Advise(ULONG, LPENTRYID, ULONG, LPMAPIADVISESINK, ULONG_PTR* lpulConnection)
{
    if (lpulConnection)
        *lpulConnection = 0;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Session::Unadvise(ULONG_PTR)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Session::Logoff(ULONG_PTR, ULONG ulFlags, ULONG)
{
    // Unknown flags are refused before anything changes, so the session stays open after such a
    // call.
    if (ulFlags & ~(MAPI_LOGOFF_SHARED | MAPI_LOGOFF_UI))
        return MAPI_E_UNKNOWN_FLAGS;
    // Atomic, so a call on another thread sees the change without a lock. A second Logoff succeeds
    // as well.
    loggedOff_ = true;
    return S_OK;
}

}  // namespace nimbrel::mapi
