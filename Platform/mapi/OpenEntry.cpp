/*
 * Turns an entry id into a live object: it parses the id, checks the store, looks the object up in
 * device.db, wraps it and hands out the interface asked for. The caller's pointer is cleared first
 * and the type is written only on success.
 */
#include "mapi/OpenEntry.h"

#include "mapicode.h"

#include "mapi/EntryId.h"
#include "mapi/Folder.h"
#include "mapi/Message.h"
#include "mapi/MessageData.h"
#include "mapi/MsgStore.h"
#include "mapi/Ref.h"
#include "mapi/StoreData.h"

namespace nimbrel::mapi {
namespace {

// Holds the new object's reference until it is handed out, so an early return releases it.
struct Opened {
    Ref<IUnknown> object;
    ULONG type = 0;
};

HRESULT OpenRef(const EntryRef& ref, Opened& opened)
{
    switch (ref.kind) {
    case ObjectKind::Store: {
        const auto store = FindStore(ref.store);
        if (!store)
            return MAPI_E_NOT_FOUND;
        opened = {Ref<IUnknown>(new MsgStore(*store)), MAPI_STORE};
        return S_OK;
    }
    case ObjectKind::Folder: {
        const auto folder = FindFolder(ref.folder);
        // The store in the entry id must agree with device.db; a folder that exists in a different
        // store counts as not found.
        if (!folder || folder->store != ref.store)
            return MAPI_E_NOT_FOUND;
        opened = {Ref<IUnknown>(new Folder(*folder)), MAPI_FOLDER};
        return S_OK;
    }
    case ObjectKind::Message: {
        const auto place = LocateMessage(ref.message);
        if (!place || place->store != ref.store)
            return MAPI_E_NOT_FOUND;
        // False because the message already exists: it must not be taken for a new one and removed
        // on release for being empty.
        opened = {Ref<IUnknown>(new Message(*place, false)), MAPI_MESSAGE};
        return S_OK;
    }
    }
    return MAPI_E_INVALID_ENTRYID;
}

}  // namespace

HRESULT OpenEntryById(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, std::uint32_t withinStore,
    ULONG* lpulObjType, LPUNKNOWN* lppUnk)
{
    if (!lppUnk)
        return MAPI_E_INVALID_PARAMETER;
    *lppUnk = nullptr;
    EntryRef ref;
    if (const HRESULT result = ParseEntryId(cbEntryID, lpEntryID, ref); FAILED(result))
        return result;
    // Tested before device.db is asked, so a foreign id gives the same error whether or not its
    // object exists.
    if (withinStore && ref.store != withinStore)
        return MAPI_E_INVALID_ENTRYID;
    Opened opened;
    if (const HRESULT result = OpenRef(ref, opened); FAILED(result))
        return result;
    if (lpInterface) {
        void* object = nullptr;
        // QueryInterface adds a reference for the caller, and opened drops its own on return.
        // Without an interface, Detach hands over that one reference instead.
        if (FAILED(opened.object->QueryInterface(*lpInterface, &object)))
            return MAPI_E_INTERFACE_NOT_SUPPORTED;
        *lppUnk = static_cast<LPUNKNOWN>(object);
    } else {
        *lppUnk = opened.object.Detach();
    }
    if (lpulObjType)
        *lpulObjType = opened.type;
    return S_OK;
}

}  // namespace nimbrel::mapi
