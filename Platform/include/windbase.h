// The embedded database: volumes held in files of the device file system, the
// databases inside them and their records of typed properties.
//
// A volume is mounted from a device path and named afterwards by the CEGUID
// that the mount hands out. A volume mounted from an existing file is read
// only; a volume created by the mount is written and becomes the file at
// CeUnmountDBVol, replacing the previous one at once. Records are read in the
// first sort order of their database (or in the order they were written when
// it has none); records with equal keys keep the order they were written in.
#pragma once

#include <cstring>

#include "windef.h"
#include "winbase.h"

typedef DWORD CEOID;
typedef CEOID* PCEOID;

// A property id holds the property number in its high word and the value
// type (CEVT_*) in its low word: MAKELONG(CEVT_I4, 1).
typedef DWORD CEPROPID;
typedef CEPROPID* PCEPROPID;
#define TypeFromPropID(propid) LOWORD(propid)

// Value types.
#define CEVT_I2 2
#define CEVT_I4 3
#define CEVT_R8 5
#define CEVT_BOOL 11
#define CEVT_UI2 18
#define CEVT_UI4 19
#define CEVT_LPWSTR 31
#define CEVT_FILETIME 64
#define CEVT_BLOB 65

// CeMountDBVolEx takes the creation dispositions of the file functions
// (CREATE_NEW ... OPEN_ALWAYS, winbase.h).

// The identifier of a mounted volume.
typedef struct _CEGUID {
    DWORD Data1;
    DWORD Data2;
    DWORD Data3;
    DWORD Data4;
} CEGUID, *PCEGUID;

#define CREATE_SYSTEMGUID(pguid) (std::memset((pguid), 0, sizeof(CEGUID)))
#define CREATE_INVALIDGUID(pguid) (std::memset((pguid), -1, sizeof(CEGUID)))
#define CHECK_SYSTEMGUID(pguid) \
    (((pguid)->Data1 | (pguid)->Data2 | (pguid)->Data3 | (pguid)->Data4) == 0)
#define CHECK_INVALIDGUID(pguid) \
    (((pguid)->Data1 & (pguid)->Data2 & (pguid)->Data3 & (pguid)->Data4) == 0xFFFFFFFF)

// Volume options of CeMountDBVolEx. dwFlags says which fields are valid; only
// the password changes what the volume is, the tuning fields are accepted and
// have no effect.
#define CEVOLUMEOPTIONS_VERSION 1
#define CEDB_MAXPASSWORDLENGTH 40

#define CEDB_BUFFERPOOL 0x00000001
#define CEDB_AUTOSHRINKPERCENT 0x00000002
#define CEDB_FLUSHINTERVAL 0x00000004
#define CEDB_MAXNOTIFYCHANGES 0x00000008
#define CEDB_DEFAULTTIMEOUT 0x00000010
#define CEDB_PASSWORD 0x00000020

typedef struct _CEVOLUMEOPTIONS {
    WORD wVersion;
    DWORD cbBufferPool;
    DWORD dwAutoShrinkPercent;
    DWORD dwFlushInterval;
    DWORD cMaxNotifyChanges;
    DWORD dwDefaultTimeout;
    WCHAR wszPassword[CEDB_MAXPASSWORDLENGTH];
    DWORD dwFlags;
} CEVOLUMEOPTIONS, *PCEVOLUMEOPTIONS;

// Sort orders.
#define CEDB_MAXSORTORDER 16
#define CEDB_MAXSORTPROP 16
#define SORTORDERSPECEX_VERSION 2

#define CEDB_SORT_DESCENDING 0x00000001
#define CEDB_SORT_CASEINSENSITIVE 0x00000002
// Records that lack the property come first instead of last.
#define CEDB_SORT_UNKNOWNFIRST 0x00000004

typedef struct _SORTORDERSPEC {
    CEPROPID propid;
    DWORD dwFlags;
} SORTORDERSPEC;

typedef struct _SORTORDERSPECEX {
    WORD wVersion;
    WORD wNumProps;
    WORD wKeyFlags;
    WORD wReserved;
    CEPROPID rgPropID[CEDB_MAXSORTPROP];
    DWORD rgdwFlags[CEDB_MAXSORTPROP];
} SORTORDERSPECEX;

// Database description.
#define CEDB_MAXDBASENAMELEN 128
#define CEDBASEINFOEX_VERSION 2

#define CEDB_VALIDNAME 0x00000001
#define CEDB_VALIDTYPE 0x00000002
#define CEDB_VALIDSORTSPEC 0x00000004
#define CEDB_VALIDMODTIME 0x00000008
#define CEDB_VALIDDBFLAGS 0x00000010
#define CEDB_VALIDCREATE (CEDB_VALIDNAME | CEDB_VALIDTYPE | CEDB_VALIDSORTSPEC | CEDB_VALIDDBFLAGS)

typedef struct _CEDBASEINFOEX {
    WORD wVersion;
    WORD wNumSortOrder;
    DWORD dwFlags;
    WCHAR szDbaseName[CEDB_MAXDBASENAMELEN];
    DWORD dwDbaseType;
    DWORD dwNumRecords;
    DWORD dwSize;
    FILETIME ftLastModified;
    SORTORDERSPECEX rgSortSpecs[CEDB_MAXSORTORDER];
} CEDBASEINFOEX, *PCEDBASEINFOEX;

// Property definitions given at creation. Every property a record carries
// must be one of them.
#define CEPROPSPEC_VERSION 1
#define DB_PROP_NOTNULL 0x00000001
#define DB_PROP_COMPRESSED 0x00000002

typedef struct _CEPROPSPEC {
    WORD wVersion;
    CEPROPID propid;
    DWORD dwFlags;
    LPWSTR pwszPropName;
    DWORD cchPropName;
} CEPROPSPEC, *PCEPROPSPEC;

#define BY_HANDLE_DB_INFORMATION_VERSION 2

typedef struct _BY_HANDLE_DB_INFORMATION {
    WORD wVersion;
    WORD wReserved;
    CEGUID guidVol;
    CEOID oidDbase;
    CEDBASEINFOEX infDatabase;
} BY_HANDLE_DB_INFORMATION, *LPBY_HANDLE_DB_INFORMATION;

// Change notifications. The structure is part of the open call; asking for
// notifications is refused with ERROR_NOT_SUPPORTED.
typedef struct _CENOTIFYREQUEST {
    DWORD dwSize;
    HWND hwnd;
    DWORD dwFlags;
    HANDLE hHeap;
    DWORD dwParam;
} CENOTIFYREQUEST, *PCENOTIFYREQUEST;

// Property values.
typedef struct _CEBLOB {
    DWORD dwCount;
    LPBYTE lpb;
} CEBLOB;

typedef union _CEVALUNION {
    SHORT iVal;
    USHORT uiVal;
    LONG lVal;
    ULONG ulVal;
    FILETIME filetime;
    LPWSTR lpwstr;
    CEBLOB blob;
    BOOL boolVal;
    double dblVal;
} CEVALUNION;

// wFlags of a value: CEDB_PROPNOTFOUND on a value read back for a property
// the record lacks; CEDB_PROPDELETE on a value written leaves the property out.
#define CEDB_PROPNOTFOUND 0x0100
#define CEDB_PROPDELETE 0x0200

typedef struct _CEPROPVAL {
    CEPROPID propid;
    WORD wLenData;
    WORD wFlags;
    CEVALUNION val;
} CEPROPVAL, *PCEPROPVAL;

// CeOpenDatabaseInSession: each read moves on to the next record.
#define CEDB_AUTOINCREMENT 0x00000001

// CeReadRecordPropsEx: the buffer may be (re)allocated with LocalAlloc /
// LocalReAlloc; the caller frees it with LocalFree.
#define CEDB_ALLOWREALLOC 0x00000001

// Seek types of CeSeekDatabaseEx. The value seeks take a pointer to a value
// in a DWORD, which cannot hold a pointer of this platform; they are refused
// with ERROR_NOT_SUPPORTED.
#define CEDB_SEEK_CEOID 0x00000001
#define CEDB_SEEK_BEGINNING 0x00000002
#define CEDB_SEEK_END 0x00000004
#define CEDB_SEEK_CURRENT 0x00000008
#define CEDB_SEEK_VALUESMALLER 0x00000010
#define CEDB_SEEK_VALUEFIRSTEQUAL 0x00000020
#define CEDB_SEEK_VALUEGREATER 0x00000040
#define CEDB_SEEK_VALUENEXTEQUAL 0x00000080

// Mounts the volume file at a device path. CREATE_NEW, CREATE_ALWAYS and
// OPEN_ALWAYS (when the file is missing) create a new volume, written when it
// is unmounted; OPEN_EXISTING and OPEN_ALWAYS (when the file is there) mount
// the file read only, after checking all of it with the password. FALSE on
// failure: ERROR_INVALID_PARAMETER, ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_FILE_EXISTS, ERROR_ACCESS_DENIED, ERROR_INVALID_PASSWORD (wrong
// password), ERROR_BAD_FORMAT (not a volume file), ERROR_INVALID_DATA
// (truncated or altered).
WINBASEAPI BOOL WINAPI CeMountDBVolEx(PCEGUID pGuid, LPWSTR lpszVol, CEVOLUMEOPTIONS* pOptions, DWORD dwFlags);
WINBASEAPI BOOL WINAPI CeUnmountDBVol(PCEGUID pGuid);

// Creates a database in a volume mounted for writing; its object id, or 0.
// The name must be marked valid; the first wNumSortOrder entries of
// rgSortSpecs are its sort orders. Every sort key must be one of the
// properties, and a record must carry every DB_PROP_NOTNULL property.
WINBASEAPI CEOID WINAPI CeCreateDatabaseWithProps(PCEGUID pGuid, CEDBASEINFOEX* pInfo, DWORD cProps,
                                                  CEPROPSPEC* prgProps);

// Opens a database by object id (*poid nonzero) or by name; sessions are not
// kept, so hSession must be null. pSort null opens the first sort order, else
// one of the database's sort orders. INVALID_HANDLE_VALUE on failure.
WINBASEAPI HANDLE WINAPI CeOpenDatabaseInSession(HANDLE hSession, PCEGUID pGuid, PCEOID poid, LPWSTR lpszName,
                                                 SORTORDERSPECEX* pSort, DWORD dwFlags,
                                                 CENOTIFYREQUEST* pRequest);

// Writes a new record (oidRecord 0); its object id, or 0.
WINBASEAPI CEOID WINAPI CeWriteRecordProps(HANDLE hDbase, CEOID oidRecord, WORD cPropID, CEPROPVAL* rgPropVal);

WINBASEAPI BOOL WINAPI CeGetDBInformationByHandle(HANDLE hDbase, LPBY_HANDLE_DB_INFORMATION lpDBInfo);

// Moves to a record; its object id, or 0 (ERROR_NO_MORE_ITEMS when there is
// no record at that place, ERROR_NOT_FOUND for an unknown object id).
WINBASEAPI CEOID WINAPI CeSeekDatabaseEx(HANDLE hDatabase, DWORD dwSeekType, DWORD dwValue, WORD wNumVals,
                                         LPDWORD lpdwIndex);

// Reads the current record: all its properties (rgPropID null) or the listed
// ones (*lpcPropID of them; those the record lacks come back flagged
// CEDB_PROPNOTFOUND). The buffer holds the CEPROPVAL array followed by the
// strings and blobs it points to. Returns the record's object id, or 0:
// ERROR_NO_MORE_ITEMS past the last record, ERROR_INSUFFICIENT_BUFFER (with
// the size needed in *lpcbBuffer) when the buffer is too small and may not be
// reallocated.
WINBASEAPI CEOID WINAPI CeReadRecordPropsEx(HANDLE hDbase, DWORD dwFlags, LPWORD lpcPropID, CEPROPID* rgPropID,
                                            LPBYTE* lplpBuffer, LPDWORD lpcbBuffer, HANDLE hHeap);
