// Opening the object an entry id names, for the session, a store and a
// folder alike.
#pragma once

#include <cstdint>

#include "mapidefs.h"

namespace nimbrel::mapi {

// Opens a store, folder or message. With withinStore other than 0 only
// objects of that store are opened (MAPI_E_INVALID_ENTRYID otherwise).
// MAPI_E_NOT_FOUND when the object no longer exists;
// MAPI_E_INTERFACE_NOT_SUPPORTED when it does not offer the interface asked
// for (null: its own). Throws device::DeviceError when device.db fails.
HRESULT OpenEntryById(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, std::uint32_t withinStore,
    ULONG* lpulObjType, LPUNKNOWN* lppUnk);

}  // namespace nimbrel::mapi
