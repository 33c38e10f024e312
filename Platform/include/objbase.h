// COM basics: apartments, object creation through the class registry, GUIDs
// and task memory.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "unknwn.h"

typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

typedef enum tagCOINIT {
    COINIT_MULTITHREADED = 0x0,
    COINIT_APARTMENTTHREADED = 0x2,
    COINIT_DISABLE_OLE1DDE = 0x4,
    COINIT_SPEED_OVER_MEMORY = 0x8,
} COINIT;

typedef enum tagCLSCTX {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_REMOTE_SERVER = 0x10,
} CLSCTX;

#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

// Initialises COM on the calling thread: S_OK the first time, S_FALSE when
// the thread already is in the same apartment model (each success needs its
// CoUninitialize), RPC_E_CHANGED_MODE for the other model (no count taken).
STDAPI CoInitializeEx(LPVOID reserved, DWORD coInit);
STDAPI_(void) CoUninitialize();

// Creates an object of a registered class: REGDB_E_CLASSNOTREG for a class
// nobody registered (or a context without in-process servers),
// CO_E_NOTINITIALIZED when the thread has not initialised COM,
// CLASS_E_NOAGGREGATION for an outer object.
STDAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);

// A random (version 4) GUID.
STDAPI CoCreateGuid(GUID* guid);
// Writes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (38 characters and the
// terminator) and returns 39, or 0 when the buffer holds fewer than 39.
STDAPI_(int) StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax);

STDAPI_(LPVOID) CoTaskMemAlloc(SIZE_T bytes);
STDAPI_(void) CoTaskMemFree(LPVOID memory);
