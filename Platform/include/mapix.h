// The messaging API's entry: initialisation, the session, and the memory
// that every returned array lives in.
#pragma once

#include "mapidefs.h"
#include "mapicode.h"

struct IMAPISession;
typedef IMAPISession* LPMAPISESSION;

// MAPIInitialize's optional argument.
typedef struct {
    ULONG ulVersion;
    ULONG ulFlags;
} MAPIINIT_0, *LPMAPIINIT_0;
typedef MAPIINIT_0 MAPIINIT;
typedef MAPIINIT* LPMAPIINIT;
#define MAPI_INIT_VERSION 0

// MAPILogonEx flags.
#define MAPI_LOGON_UI ((ULONG)0x00000001)
#define MAPI_NEW_SESSION ((ULONG)0x00000002)
#define MAPI_EXPLICIT_PROFILE ((ULONG)0x00000010)
#define MAPI_EXTENDED ((ULONG)0x00000020)
#define MAPI_USE_DEFAULT ((ULONG)0x00000040)
#define MAPI_NO_MAIL ((ULONG)0x00008000)

// IMAPISession::OpenMsgStore flags.
#define MDB_NO_DIALOG ((ULONG)0x00000001)
#define MDB_WRITE ((ULONG)0x00000004)
#define MDB_TEMPORARY ((ULONG)0x00000020)
#define MDB_NO_MAIL ((ULONG)0x00000080)

// IMAPISession::Logoff flags.
#define MAPI_LOGOFF_SHARED ((ULONG)0x00000001)
#define MAPI_LOGOFF_UI ((ULONG)0x00000002)

// The session of one logon: the stores of the device and their objects.
struct IMAPISession : public IUnknown {
    STDMETHOD(GetLastError)(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) PURE;
    STDMETHOD(GetMsgStoresTable)(ULONG ulFlags, LPMAPITABLE* lppTable) PURE;
    STDMETHOD(OpenMsgStore)(ULONG_PTR ulUIParam, ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface,
        ULONG ulFlags, LPMDB* lppMDB) PURE;
    STDMETHOD(OpenEntry)(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
        ULONG* lpulObjType, LPUNKNOWN* lppUnk) PURE;
    STDMETHOD(CompareEntryIDs)(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2, LPENTRYID lpEntryID2,
        ULONG ulFlags, ULONG* lpulResult) PURE;
    STDMETHOD(Advise)(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulEventMask, LPMAPIADVISESINK lpAdviseSink,
        ULONG_PTR* lpulConnection) PURE;
    STDMETHOD(Unadvise)(ULONG_PTR ulConnection) PURE;
    STDMETHOD(Logoff)(ULONG_PTR ulUIParam, ULONG ulFlags, ULONG ulReserved) PURE;

protected:
    ~IMAPISession() = default;
};

// Counted per process: each successful MAPIInitialize needs one
// MAPIUninitialize. The argument is null or a MAPIINIT_0 of version 0.
STDAPI MAPIInitialize(LPVOID lpMapiInit);
STDAPI_(void) MAPIUninitialize();

// A session on the device's stores; MAPI_E_NOT_INITIALIZED before
// MAPIInitialize. There are no profiles and no passwords on the device: the
// profile name and password are not used.
STDAPI MAPILogonEx(ULONG_PTR ulUIParam, LPWSTR lpszProfileName, LPWSTR lpszPassword, FLAGS flFlags,
    LPMAPISESSION* lppSession);

// Memory of the messaging API. A buffer from MAPIAllocateMore belongs to the
// buffer it was linked to and is freed with it; MAPIFreeBuffer takes only
// buffers from MAPIAllocateBuffer (or null). Memory is zero-filled.
STDAPI_(SCODE) MAPIAllocateBuffer(ULONG cbSize, LPVOID* lppBuffer);
STDAPI_(SCODE) MAPIAllocateMore(ULONG cbSize, LPVOID lpObject, LPVOID* lppBuffer);
STDAPI_(ULONG) MAPIFreeBuffer(LPVOID lpBuffer);
