// The session of one logon: the table of the device's stores and the
// opening of their objects. After Logoff the session refuses further calls
// with MAPI_E_END_OF_SESSION; objects opened through it stay usable until
// they are released.
#pragma once

#include <atomic>

#include "mapix.h"

#include "ole/UnknownObject.h"

namespace nimbrel::mapi {

class Session final : public ole::UnknownObject<IMAPISession> {
public:
    STDMETHODIMP GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) override;
    STDMETHODIMP GetMsgStoresTable(ULONG ulFlags, LPMAPITABLE* lppTable) override;
    STDMETHODIMP OpenMsgStore(ULONG_PTR ulUIParam, ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface,
        ULONG ulFlags, LPMDB* lppMDB) override;
    STDMETHODIMP OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
        ULONG* lpulObjType, LPUNKNOWN* lppUnk) override;
    STDMETHODIMP CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2, LPENTRYID lpEntryID2,
        ULONG ulFlags, ULONG* lpulResult) override;
    STDMETHODIMP Advise(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulEventMask, LPMAPIADVISESINK lpAdviseSink,
        ULONG_PTR* lpulConnection) override;
    STDMETHODIMP Unadvise(ULONG_PTR ulConnection) override;
    STDMETHODIMP Logoff(ULONG_PTR ulUIParam, ULONG ulFlags, ULONG ulReserved) override;

protected:
    bool Offers(REFIID iid) const override;

private:
    std::atomic<bool> loggedOff_{false};
};

}  // namespace nimbrel::mapi
