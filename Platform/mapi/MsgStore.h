// A message store (an account of the device): its identity, the entry ids
// of its folders, and the opening of its objects.
#pragma once

#include "mapi/PropObject.h"
#include "mapi/StoreData.h"

namespace nimbrel::mapi {

// Joins the property calls that PropObject shares with the store's own IMsgStore calls. Property
// reads arrive at LoadProperties, which works from store_; the hooks for storing and removing are
// not overridden, so writes meet whatever PropertySource does by default. Objects opened through a
// store are given ids and rows but no pointer to it, so they can outlive it.
class MsgStore final : public PropObject<IMsgStore> {
public:
    explicit MsgStore(StoreInfo store);

    STDMETHODIMP Advise(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulEventMask, LPMAPIADVISESINK lpAdviseSink,
        ULONG_PTR* lpulConnection) override;
    STDMETHODIMP Unadvise(ULONG_PTR ulConnection) override;
    STDMETHODIMP CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2, LPENTRYID lpEntryID2,
        ULONG ulFlags, ULONG* lpulResult) override;
    // The object comes back with a reference that the caller must release.
    STDMETHODIMP OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
        ULONG* lpulObjType, LPUNKNOWN* lppUnk) override;
    STDMETHODIMP SetReceiveFolder(LPWSTR lpszMessageClass, ULONG ulFlags, ULONG cbEntryID,
        LPENTRYID lpEntryID) override;
    STDMETHODIMP GetReceiveFolder(LPWSTR lpszMessageClass, ULONG ulFlags, ULONG* lpcbEntryID,
        LPENTRYID* lppEntryID, LPWSTR* lppszExplicitClass) override;
    STDMETHODIMP GetReceiveFolderTable(ULONG ulFlags, LPMAPITABLE* lppTable) override;
    STDMETHODIMP StoreLogoff(ULONG* lpulFlags) override;
    STDMETHODIMP AbortSubmit(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulFlags) override;
    STDMETHODIMP GetOutgoingQueue(ULONG ulFlags, LPMAPITABLE* lppTable) override;
    STDMETHODIMP SetLockState(LPMESSAGE lpMessage, ULONG ulLockState) override;
    STDMETHODIMP FinishedMsg(ULONG ulFlags, ULONG cbEntryID, LPENTRYID lpEntryID) override;
    STDMETHODIMP NotifyNewMail(LPNOTIFICATION lpNotification) override;

protected:
    bool Offers(REFIID iid) const override;
    HRESULT LoadProperties(const std::vector<ULONG>* wanted, std::vector<Property>& properties) override;
    // A message answers with the store it lies in, so a name has the same id on a store and on its
    // messages.
    std::uint32_t NamedPropertyStore() const override { return store_.id; }

private:
    // Set once by the constructor: a store renamed in device.db later keeps its old name in this
    // object until it is opened again.
    StoreInfo store_;
};

// Compares two entry ids of the store's objects: MAPI_E_INVALID_ENTRYID when
// either is not one.
HRESULT CompareEntryIds(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2, LPENTRYID lpEntryID2,
    ULONG* lpulResult);

}  // namespace nimbrel::mapi
