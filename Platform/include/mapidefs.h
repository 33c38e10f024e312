// The messaging API's basic definitions: property types and tags, property
// values, the counted arrays that carry them (tag arrays, rows, address
// lists, entry lists), and the interfaces of the store's objects.
//
// Every array that the API hands out is allocated with MAPIAllocateBuffer
// (mapix.h) and freed with MAPIFreeBuffer; a row set is freed with FreeProws
// (mapiutil.h), which also frees each row's values.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "unknwn.h"

#include "mapiguid.h"

// Counted arrays are declared with one element and allocated to their size.
#define MAPI_DIM 1

// Plain alias of ULONG, so the compiler does not tell a FLAGS argument from any other ULONG.
typedef ULONG FLAGS;

// Property types: the low 16 bits of a property tag.
#define PT_UNSPECIFIED ((ULONG)0x0000)
#define PT_NULL ((ULONG)0x0001)
#define PT_I2 ((ULONG)0x0002)
#define PT_LONG ((ULONG)0x0003)
#define PT_R4 ((ULONG)0x0004)
#define PT_DOUBLE ((ULONG)0x0005)
#define PT_CURRENCY ((ULONG)0x0006)
#define PT_APPTIME ((ULONG)0x0007)
// A value of this type carries an SCODE in Value.err in place of the property's own data, so look
// at PROP_TYPE of a returned tag before reading another member.
#define PT_ERROR ((ULONG)0x000A)
#define PT_BOOLEAN ((ULONG)0x000B)
#define PT_OBJECT ((ULONG)0x000D)
#define PT_I8 ((ULONG)0x0014)
#define PT_STRING8 ((ULONG)0x001E)
#define PT_UNICODE ((ULONG)0x001F)
#define PT_SYSTIME ((ULONG)0x0040)
#define PT_CLSID ((ULONG)0x0048)
#define PT_BINARY ((ULONG)0x0102)

// Second names for the same numbers. A switch that lists both PT_LONG and PT_I4 has a duplicate
// case and does not compile.
#define PT_SHORT PT_I2
#define PT_I4 PT_LONG
#define PT_FLOAT PT_R4
#define PT_R8 PT_DOUBLE
#define PT_LONGLONG PT_I8
// Texts of this platform are UTF-16.
#define PT_TSTRING PT_UNICODE

// Multi-valued types: the single type with this flag.
#define MV_FLAG 0x1000
// The flag bit is clear in every single type above, so it can be added and taken off without loss:
// PT_MV_I2 is 0x1002, and 0x1002 without MV_FLAG is PT_I2 again.
#define PT_MV_I2 (MV_FLAG | PT_I2)
#define PT_MV_LONG (MV_FLAG | PT_LONG)
#define PT_MV_R4 (MV_FLAG | PT_R4)
#define PT_MV_DOUBLE (MV_FLAG | PT_DOUBLE)
#define PT_MV_CURRENCY (MV_FLAG | PT_CURRENCY)
#define PT_MV_APPTIME (MV_FLAG | PT_APPTIME)
#define PT_MV_SYSTIME (MV_FLAG | PT_SYSTIME)
#define PT_MV_STRING8 (MV_FLAG | PT_STRING8)
#define PT_MV_BINARY (MV_FLAG | PT_BINARY)
#define PT_MV_UNICODE (MV_FLAG | PT_UNICODE)
#define PT_MV_CLSID (MV_FLAG | PT_CLSID)
#define PT_MV_I8 (MV_FLAG | PT_I8)
#define PT_MV_TSTRING PT_MV_UNICODE

#define PROP_TYPE_MASK ((ULONG)0x0000FFFF)
// Keeps the low half of the tag, MV_FLAG included: 0x8001101F gives 0x101F, which is PT_MV_UNICODE
// and not PT_UNICODE.
#define PROP_TYPE(ulPropTag) (((ULONG)(ulPropTag)) & PROP_TYPE_MASK)
// The cast to the unsigned ULONG comes before the shift, so an id with its top bit set is not
// sign-extended: 0x8001001F gives 0x8001.
#define PROP_ID(ulPropTag) (((ULONG)(ulPropTag)) >> 16)
// The type is not masked, so it must fit in 16 bits or its upper bits run into the id.
// PROP_TAG(PT_UNICODE, 0x8001) is 0x8001001F.
#define PROP_TAG(ulPropType, ulPropID) ((((ULONG)(ulPropID)) << 16) | ((ULONG)(ulPropType)))
// Keeps the id and replaces the type: 0x8001001F with PT_ERROR becomes 0x8001000A. The new type is
// not masked here either.
#define CHANGE_PROP_TYPE(ulPropTag, ulPropType) (((ULONG)0xFFFF0000 & (ulPropTag)) | (ulPropType))
#define PROP_ID_NULL 0
#define PROP_ID_INVALID 0xFFFF
#define PR_NULL PROP_TAG(PT_NULL, PROP_ID_NULL)
// Named properties get ids from this value up, per store.
#define MAPI_NAMED_PROP_FIRST 0x8000

// Common flags.
#define MAPI_MODIFY ((ULONG)0x00000001)
#define MAPI_ACCESS_MODIFY ((ULONG)0x00000001)
#define MAPI_ACCESS_READ ((ULONG)0x00000002)
// The same bit as MAPI_ACCESS_READ. Flag values in this group repeat, so a flag has a meaning only
// together with the method it is passed to.
#define MAPI_CREATE ((ULONG)0x00000002)
#define MAPI_DEFERRED_ERRORS ((ULONG)0x00000008)
#define MAPI_BEST_ACCESS ((ULONG)0x00000010)
#define MAPI_ASSOCIATED ((ULONG)0x00000040)
// Shares its value with MAPI_DEFERRED_ERRORS; which of the two is meant depends on the method
// called.
#define MAPI_DIALOG ((ULONG)0x00000008)
#define MAPI_UNICODE ((ULONG)0x80000000)

// Object types (PR_OBJECT_TYPE, the object type out of OpenEntry).
#define MAPI_STORE ((ULONG)0x00000001)
// Object types are consecutive numbers, not bits. MAPI_FOLDER (3) equals MAPI_STORE |
// MAPI_ADDRBOOK, so compare with == and never test with &.
#define MAPI_ADDRBOOK ((ULONG)0x00000002)
#define MAPI_FOLDER ((ULONG)0x00000003)
#define MAPI_ABCONT ((ULONG)0x00000004)
#define MAPI_MESSAGE ((ULONG)0x00000005)
#define MAPI_MAILUSER ((ULONG)0x00000006)
#define MAPI_ATTACH ((ULONG)0x00000007)
#define MAPI_DISTLIST ((ULONG)0x00000008)
#define MAPI_PROFSECT ((ULONG)0x00000009)
#define MAPI_STATUS ((ULONG)0x0000000A)
#define MAPI_SESSION ((ULONG)0x0000000B)

// Folder types (PR_FOLDER_TYPE).
#define FOLDER_ROOT ((ULONG)0x00000000)
#define FOLDER_GENERIC ((ULONG)0x00000001)
#define FOLDER_SEARCH ((ULONG)0x00000002)

// Message flags (PR_MESSAGE_FLAGS).
#define MSGFLAG_READ ((ULONG)0x00000001)
// These are single bits that combine in one value: a read message with attachments has at least
// 0x11 set. Test each with &.
#define MSGFLAG_UNMODIFIED ((ULONG)0x00000002)
#define MSGFLAG_SUBMIT ((ULONG)0x00000004)
#define MSGFLAG_UNSENT ((ULONG)0x00000008)
#define MSGFLAG_HASATTACH ((ULONG)0x00000010)
#define MSGFLAG_FROMME ((ULONG)0x00000020)
#define MSGFLAG_ASSOCIATED ((ULONG)0x00000040)
#define MSGFLAG_RESEND ((ULONG)0x00000080)
#define MSGFLAG_RN_PENDING ((ULONG)0x00000100)
#define MSGFLAG_NRN_PENDING ((ULONG)0x00000200)

// Recipient types (PR_RECIPIENT_TYPE).
#define MAPI_ORIG ((ULONG)0)
#define MAPI_TO ((ULONG)1)
#define MAPI_CC ((ULONG)2)
#define MAPI_BCC ((ULONG)3)
// Unlike the small numbers above, this and MAPI_SUBMITTED are high bits added to a recipient type.
// MAPI_TO | MAPI_SUBMITTED is 0x80000001, so mask them off before comparing with MAPI_TO.
#define MAPI_P1 ((ULONG)0x10000000)
#define MAPI_SUBMITTED ((ULONG)0x80000000)

// IMAPIProp::SaveChanges.
#define KEEP_OPEN_READONLY ((ULONG)0x00000001)
#define KEEP_OPEN_READWRITE ((ULONG)0x00000002)
#define FORCE_SAVE ((ULONG)0x00000004)

// IMessage::ModifyRecipients: 0 replaces every recipient.
#define MODRECIP_ADD ((ULONG)0x00000002)
#define MODRECIP_MODIFY ((ULONG)0x00000004)
#define MODRECIP_REMOVE ((ULONG)0x00000008)

// IMessage::SubmitMessage and SetReadFlag.
#define FORCE_SUBMIT ((ULONG)0x00000001)
// Equal to FORCE_SUBMIT, but this one goes to SetReadFlag and FORCE_SUBMIT to SubmitMessage.
#define SUPPRESS_RECEIPT ((ULONG)0x00000001)
#define CLEAR_READ_FLAG ((ULONG)0x00000004)
#define GENERATE_RECEIPT_ONLY ((ULONG)0x00000010)
#define CLEAR_RN_PENDING ((ULONG)0x00000020)
#define CLEAR_NRN_PENDING ((ULONG)0x00000040)

// IMAPIFolder deletion and emptying.
#define DEL_MESSAGES ((ULONG)0x00000001)
#define FOLDER_DIALOG ((ULONG)0x00000002)
#define MESSAGE_DIALOG ((ULONG)0x00000002)
// Combines with DEL_MESSAGES, as 0x5, to ask that both the subfolders and the messages go with the
// folder.
#define DEL_FOLDERS ((ULONG)0x00000004)
#define DEL_ASSOCIATED ((ULONG)0x00000008)

// Named properties.
#define MNID_ID 0
// The kind tells which member of MAPINAMEID::Kind is in use: lpwstrName for MNID_STRING, lID for
// MNID_ID.
#define MNID_STRING 1
// IMAPIProp::GetNamesFromIDs: leave out names of one kind.
#define MAPI_NO_STRINGS ((ULONG)0x00000001)
#define MAPI_NO_IDS ((ULONG)0x00000002)

// Tables.
#define CONVENIENT_DEPTH ((ULONG)0x00000001)
#define TABLE_SORT_ASCEND ((ULONG)0x00000000)
#define TABLE_SORT_DESCEND ((ULONG)0x00000001)
#define TABLE_SORT_COMBINE ((ULONG)0x00000002)
// This flag, TBL_NOADVANCE and TBL_ASYNC are all 1. QueryColumns takes the first and QueryRows the
// second; the third is for calls that may run asynchronously, such as SetColumns and SortTable.
#define TBL_ALL_COLUMNS ((ULONG)0x00000001)
#define TBL_NOADVANCE ((ULONG)0x00000001)
#define TBL_ASYNC ((ULONG)0x00000001)
#define TBL_BATCH ((ULONG)0x00000002)
// Table states are plain numbers, not bits; 11 and 15 share bits with other states, so compare the
// whole value.
#define TBLSTAT_COMPLETE ((ULONG)0)
#define TBLSTAT_QCHANGED ((ULONG)7)
#define TBLSTAT_SORTING ((ULONG)9)
#define TBLSTAT_SORT_ERROR ((ULONG)10)
#define TBLSTAT_SETTING_COLS ((ULONG)11)
#define TBLSTAT_SETCOL_ERROR ((ULONG)13)
#define TBLSTAT_RESTRICTING ((ULONG)14)
#define TBLSTAT_RESTRICT_ERROR ((ULONG)15)
#define TBLTYPE_SNAPSHOT ((ULONG)0)
#define TBLTYPE_KEYSET ((ULONG)1)
#define TBLTYPE_DYNAMIC ((ULONG)2)

// As wide as a pointer. The values 0, 1 and 2 are taken by the predefined positions below, so a
// bookmark from CreateBookmark has to be a different value to be told apart from them.
typedef ULONG_PTR BOOKMARK;
#define BOOKMARK_BEGINNING ((BOOKMARK)0)
#define BOOKMARK_CURRENT ((BOOKMARK)1)
#define BOOKMARK_END ((BOOKMARK)2)

// Progress objects.
#define MAPI_TOP_LEVEL ((ULONG)0x00000001)

#define MAPI_ERROR_VERSION 0x00000000L

// An entry id: flags, then bytes that only the store that made it reads.
typedef struct {
    BYTE abFlags[4];
    // Declared with one byte but runs on to the end of the id. The length travels separately, as
    // the cbEntryID beside each LPENTRYID, so sizeof(ENTRYID) says nothing about a real id.
    BYTE ab[MAPI_DIM];
} ENTRYID, *LPENTRYID;
// The cb given here counts only the bytes after the flags: CbNewENTRYID(20) is 4 + 20 = 24. Using
// offsetof leaves out the one declared byte, which sizeof would count a second time.
#define CbNewENTRYID(cb) (offsetof(ENTRYID, ab) + (cb))

// As large as a GUID but made of bytes, so it may lie at any address. Copy it into a GUID rather
// than casting the pointer, since a GUID needs stricter alignment.
typedef struct _MAPIUID {
    BYTE ab[16];
} MAPIUID, *LPMAPIUID;

// A counted block of bytes with no terminator. Copying the structure copies only the pointer, so
// both copies then refer to the same bytes.
typedef struct _SBinary {
    ULONG cb;
    LPBYTE lpb;
} SBinary, *LPSBinary;

// Pattern of the multi-valued types: cValues counts elements, not bytes, and the pointer leads to
// that many values stored one after another.
typedef struct _SShortArray {
    ULONG cValues;
    short* lpi;
} SShortArray;
typedef struct _SLongArray {
    ULONG cValues;
    LONG* lpl;
} SLongArray;
typedef struct _SRealArray {
    ULONG cValues;
    float* lpflt;
} SRealArray;
typedef struct _SDoubleArray {
    ULONG cValues;
    double* lpdbl;
} SDoubleArray;
typedef struct _SDateTimeArray {
    ULONG cValues;
    FILETIME* lpft;
} SDateTimeArray;
typedef struct _SBinaryArray {
    ULONG cValues;
    SBinary* lpbin;
} SBinaryArray;
// Here the elements are themselves pointers, one to each text, so a deep copy has to copy the
// pointer array and then every text.
typedef struct _SLPSTRArray {
    ULONG cValues;
    LPSTR* lppszA;
} SLPSTRArray;
typedef struct _SWStringArray {
    ULONG cValues;
    LPWSTR* lppszW;
} SWStringArray;
typedef struct _SGuidArray {
    ULONG cValues;
    GUID* lpguid;
} SGuidArray;
typedef struct _SLargeIntegerArray {
    ULONG cValues;
    LARGE_INTEGER* lpli;
} SLargeIntegerArray;

// A list of entry ids (IMAPIFolder::DeleteMessages and friends).
typedef SBinaryArray ENTRYLIST, *LPENTRYLIST;

// One 64-bit integer seen whole or as two halves, Lo first as in little-endian memory. The amount
// is scaled by 10,000, so 1.50 is stored as 15000.
typedef union tagCY {
    struct {
        ULONG Lo;
        LONG Hi;
    } s;
    LONGLONG int64;
} CY, CURRENCY;

// The value of one property; the member in use follows the type in the tag.
typedef union _PV {
    short int i;             // PT_I2
    LONG l;                  // PT_LONG
    ULONG ul;                // PT_LONG read as unsigned
    float flt;               // PT_R4
    double dbl;              // PT_DOUBLE
    // Only 16 bits wide. Setting b leaves the rest of the union as it was, so reading l or ul
    // afterwards can pick up old bits.
    unsigned short int b;    // PT_BOOLEAN
    CURRENCY cur;            // PT_CURRENCY
    // Days since 30 December 1899 with the time of day as the fraction: 1.5 is noon on 31 December
    // 1899. It shares the type double with dbl, so only the tag tells them apart.
    double at;               // PT_APPTIME
    // Counts 100-nanosecond steps since 1 January 1601 in UTC, so convert it before showing local
    // time.
    FILETIME ft;             // PT_SYSTIME
    LPSTR lpszA;             // PT_STRING8
    SBinary bin;             // PT_BINARY
    LPWSTR lpszW;            // PT_UNICODE
    LPGUID lpguid;           // PT_CLSID
    LARGE_INTEGER li;        // PT_I8
    // The MV members go with the types that carry MV_FLAG, for instance MVi with PT_MV_I2 and
    // MVszW with PT_MV_UNICODE. Reading one under a single-valued tag would take the value's own
    // bits for a count and a pointer.
    SShortArray MVi;
    SLongArray MVl;
    SRealArray MVflt;
    SDoubleArray MVdbl;
    SDateTimeArray MVft;
    SBinaryArray MVbin;
    SLPSTRArray MVszA;
    SWStringArray MVszW;
    SGuidArray MVguid;
    SLargeIntegerArray MVli;
    SCODE err;               // PT_ERROR
    LONG x;                  // PT_NULL, PT_OBJECT: no value
} __UPV;

typedef struct _SPropValue {
    ULONG ulPropTag;
    // Fills the four bytes after the tag, so that Value starts at offset 8, where its 64-bit
    // members are aligned.
    ULONG dwAlignPad;
    union _PV Value;
} SPropValue, *LPSPropValue;

typedef struct _SPropTagArray {
    ULONG cValues;
    ULONG aulPropTag[MAPI_DIM];
} SPropTagArray, *LPSPropTagArray;
// Bytes to allocate for _ctag tags: for 3 it is 4 + 3 * 4 = 16. It only computes the size; the
// caller still has to set cValues.
#define CbNewSPropTagArray(_ctag) (offsetof(SPropTagArray, aulPropTag) + (_ctag) * sizeof(ULONG))
// Size of an existing array, taken from its cValues, so the count must already be set and the
// pointer must not be null.
#define CbSPropTagArray(_lparray) (offsetof(SPropTagArray, aulPropTag) + (UINT)((_lparray)->cValues) * sizeof(ULONG))
// Declares a variable with room for a constant number of tags, without allocation. Its type is a
// new structure with the same layout, so cast its address to LPSPropTagArray when passing it on.
// The macro does not set cValues; initialise it, as in { 2, { tag1, tag2 } }.
#define SizedSPropTagArray(_ctag, _name) \
    struct _SPropTagArray_##_name { \
        ULONG cValues; \
        ULONG aulPropTag[_ctag]; \
    } _name

typedef struct _SPropProblem {
    // Position of the failed property in the array the caller passed in, counted from 0, which
    // finds it even if a tag occurs twice.
    ULONG ulIndex;
    ULONG ulPropTag;
    SCODE scode;
} SPropProblem, *LPSPropProblem;

typedef struct _SPropProblemArray {
    ULONG cProblem;
    SPropProblem aProblem[MAPI_DIM];
} SPropProblemArray, *LPSPropProblemArray;
#define CbNewSPropProblemArray(_cprob) (offsetof(SPropProblemArray, aProblem) + (_cprob) * sizeof(SPropProblem))

// One row of a table: its values in column order.
typedef struct _SRow {
    // Keeps SRow laid out like ADRENTRY, whose first member is ulReserved1. As SRowSet and ADRLIST
    // match too, rows of a recipient table can be cast to an ADRLIST for ModifyRecipients.
    // Changing one pair of structures without the other breaks that cast.
    ULONG ulAdrEntryPad;
    ULONG cValues;
    LPSPropValue lpProps;
} SRow, *LPSRow;

typedef struct _SRowSet {
    ULONG cRows;
    SRow aRow[MAPI_DIM];
} SRowSet, *LPSRowSet;
// Covers the row headers only; the values behind each lpProps are separate. offsetof takes in the
// padding before aRow: with 8-byte pointers, 10 rows need 8 + 10 * 16 = 168 bytes, with 4-byte
// pointers 4 + 10 * 12 = 124.
#define CbNewSRowSet(_crow) (offsetof(SRowSet, aRow) + (_crow) * sizeof(SRow))

// One recipient of a message: its properties.
typedef struct _ADRENTRY {
    ULONG ulReserved1;
    ULONG cValues;
    LPSPropValue rgPropVals;
} ADRENTRY, *LPADRENTRY;

typedef struct _ADRLIST {
    ULONG cEntries;
    ADRENTRY aEntries[MAPI_DIM];
} ADRLIST, *LPADRLIST;
#define CbNewADRLIST(_centries) (offsetof(ADRLIST, aEntries) + (_centries) * sizeof(ADRENTRY))
// As with SizedSPropTagArray, the variable has its own type and needs a cast to LPADRLIST, and
// cEntries is left for the caller to set.
#define SizedADRLIST(_centries, _name) \
    struct _ADRLIST_##_name { \
        ULONG cEntries; \
        ADRENTRY aEntries[_centries]; \
    } _name

// The name of a named property: a property set and a number or a text.
typedef struct _MAPINAMEID {
    // The property set is part of the name: the same number or text under another GUID names
    // another property.
    LPGUID lpguid;
    ULONG ulKind;  // MNID_ID or MNID_STRING
    union {
        LONG lID;
        LPWSTR lpwstrName;
    } Kind;
} MAPINAMEID, *LPMAPINAMEID;

typedef struct _SSortOrder {
    ULONG ulPropTag;
    ULONG ulOrder;  // TABLE_SORT_ASCEND, TABLE_SORT_DESCEND or TABLE_SORT_COMBINE
} SSortOrder, *LPSSortOrder;

typedef struct _SSortOrderSet {
    ULONG cSorts;
    // The first cCategories entries of aSort are grouping columns, and the first cExpanded of
    // those groups start expanded. So cExpanded <= cCategories <= cSorts, and a plain sort has 0
    // in both.
    ULONG cCategories;
    ULONG cExpanded;
    SSortOrder aSort[MAPI_DIM];
} SSortOrderSet, *LPSSortOrderSet;
// Three counts come before the entries, so two sort keys need 12 + 2 * 8 = 28 bytes.
#define CbNewSSortOrderSet(_csort) (offsetof(SSortOrderSet, aSort) + (_csort) * sizeof(SSortOrder))
#define SizedSSortOrderSet(_csort, _name) \
    struct _SSortOrderSet_##_name { \
        ULONG cSorts; \
        ULONG cCategories; \
        ULONG cExpanded; \
        SSortOrder aSort[_csort]; \
    } _name

// Extended error information (IMAPIProp::GetLastError and friends).
typedef struct _MAPIERROR {
    ULONG ulVersion;
    LPWSTR lpszError;
    LPWSTR lpszComponent;
    ULONG ulLowLevelError;
    ULONG ulContext;
} MAPIERROR, *LPMAPIERROR;

// Restrictions and notifications are not offered by this store; the types
// exist so that the interfaces have their platform signatures.
typedef struct _SRestriction SRestriction, *LPSRestriction;
// Declared but left incomplete like SRestriction: pointers to it can be passed around, but code
// that sees only this header can neither create one nor take its size.
typedef struct _NOTIFICATION NOTIFICATION, *LPNOTIFICATION;

typedef const IID* LPCIID;

// Declared ahead because the interfaces refer to each other before they are defined:
// IMAPIFolder::CreateMessage hands out an IMessage, which is defined further down.
struct IMAPIAdviseSink;
struct IMAPIProgress;
struct IMAPIProp;
struct IMAPIContainer;
struct IMAPIFolder;
struct IMAPITable;
struct IMsgStore;
struct IMessage;
struct IAttach;
typedef IMAPIAdviseSink* LPMAPIADVISESINK;
typedef IMAPIProgress* LPMAPIPROGRESS;
typedef IMAPIProp* LPMAPIPROP;
typedef IMAPIContainer* LPMAPICONTAINER;
typedef IMAPIFolder* LPMAPIFOLDER;
typedef IMAPITable* LPMAPITABLE;
// LPMDB and LPMSGSTORE are the same type and can be mixed freely.
typedef IMsgStore* LPMDB;
typedef IMsgStore* LPMSGSTORE;
typedef IMessage* LPMESSAGE;
typedef IAttach* LPATTACH;

// Receives notifications of changes.
struct IMAPIAdviseSink : public IUnknown {
    STDMETHOD_(ULONG, OnNotify)(ULONG cNotif, LPNOTIFICATION lpNotifications) PURE;

protected:
    // Protected, so code holding an interface pointer cannot delete the object through it; the
    // reference is given up with Release. The other interfaces here do the same.
    ~IMAPIAdviseSink() = default;
};

// Shows the progress of a long operation for the caller.
struct IMAPIProgress : public IUnknown {
    STDMETHOD(Progress)(ULONG ulValue, ULONG ulCount, ULONG ulTotal) PURE;
    STDMETHOD(GetFlags)(ULONG* lpulFlags) PURE;
    STDMETHOD(GetMax)(ULONG* lpulMax) PURE;
    STDMETHOD(GetMin)(ULONG* lpulMin) PURE;
    STDMETHOD(SetLimits)(ULONG* lpulMin, ULONG* lpulMax, ULONG* lpulFlags) PURE;

protected:
    ~IMAPIProgress() = default;
};

// The properties of an object: read, written, listed, named.
struct IMAPIProp : public IUnknown {
    // The order of declaration fixes each method's slot in the virtual table. Inserting, removing
    // or moving a method here also shifts the methods of the interfaces derived from IMAPIProp,
    // and callers built against the old order would call the wrong ones.
    STDMETHOD(GetLastError)(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) PURE;
    STDMETHOD(SaveChanges)(ULONG ulFlags) PURE;
    // Values come back in the order of the requested tags. A property that cannot be returned
    // still takes its place, with type PT_ERROR, and the call then gives a warning that SUCCEEDED
    // accepts, so check each tag as well as the result.
    STDMETHOD(GetProps)(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ULONG* lpcValues,
        LPSPropValue* lppPropArray) PURE;
    STDMETHOD(GetPropList)(ULONG ulFlags, LPSPropTagArray* lppPropTagArray) PURE;
    STDMETHOD(OpenProperty)(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
        LPUNKNOWN* lppUnk) PURE;
    // Single properties can fail while the call as a whole succeeds; those are listed in
    // lppProblems by their index in lpPropArray.
    STDMETHOD(SetProps)(ULONG cValues, LPSPropValue lpPropArray, LPSPropProblemArray* lppProblems) PURE;
    STDMETHOD(DeleteProps)(LPSPropTagArray lpPropTagArray, LPSPropProblemArray* lppProblems) PURE;
    // Copies everything but the listed properties and interfaces, whereas CopyProps copies only
    // the listed ones.
    STDMETHOD(CopyTo)(ULONG ciidExclude, LPCIID rgiidExclude, LPSPropTagArray lpExcludeProps, ULONG_PTR ulUIParam,
        LPMAPIPROGRESS lpProgress, LPCIID lpInterface, LPVOID lpDestObj, ULONG ulFlags,
        LPSPropProblemArray* lppProblems) PURE;
    STDMETHOD(CopyProps)(LPSPropTagArray lpIncludeProps, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress,
        LPCIID lpInterface, LPVOID lpDestObj, ULONG ulFlags, LPSPropProblemArray* lppProblems) PURE;
    STDMETHOD(GetNamesFromIDs)(LPSPropTagArray* lppPropTags, LPGUID lpPropSetGuid, ULONG ulFlags,
        ULONG* lpcPropNames, LPMAPINAMEID** lpppPropNames) PURE;
    // The tags come back in the order of the names but typed PT_UNSPECIFIED, so apply
    // CHANGE_PROP_TYPE before using them with SetProps. The ids belong to one store; ask again for
    // each store instead of keeping them.
    STDMETHOD(GetIDsFromNames)(ULONG cPropNames, LPMAPINAMEID* lppPropNames, ULONG ulFlags,
        LPSPropTagArray* lppPropTags) PURE;

protected:
    ~IMAPIProp() = default;
};

// A table of rows: a cursor over a folder's messages, a store list, a
// message's recipients.
struct IMAPITable : public IUnknown {
    // Declared again because a table derives from IUnknown and not from IMAPIProp.
    STDMETHOD(GetLastError)(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) PURE;
    STDMETHOD(Advise)(ULONG ulEventMask, LPMAPIADVISESINK lpAdviseSink, ULONG_PTR* lpulConnection) PURE;
    STDMETHOD(Unadvise)(ULONG_PTR ulConnection) PURE;
    STDMETHOD(GetStatus)(ULONG* lpulTableStatus, ULONG* lpulTableType) PURE;
    // The columns chosen here also fix the order of the values in each SRow, so code may index
    // lpProps by column position only as long as the set stays the same.
    STDMETHOD(SetColumns)(LPSPropTagArray lpPropTagArray, ULONG ulFlags) PURE;
    STDMETHOD(QueryColumns)(ULONG ulFlags, LPSPropTagArray* lpPropTagArray) PURE;
    STDMETHOD(GetRowCount)(ULONG ulFlags, ULONG* lpulCount) PURE;
    // The row count is signed and relative to the origin: BOOKMARK_END with -5 asks for the fifth
    // row from the end. lplRowsSought reports how far the cursor really moved, which is less when
    // the table ends first.
    STDMETHOD(SeekRow)(BOOKMARK bkOrigin, LONG lRowCount, LONG* lplRowsSought) PURE;
    STDMETHOD(SeekRowApprox)(ULONG ulNumerator, ULONG ulDenominator) PURE;
    STDMETHOD(QueryPosition)(ULONG* lpulRow, ULONG* lpulNumerator, ULONG* lpulDenominator) PURE;
    STDMETHOD(FindRow)(LPSRestriction lpRestriction, BOOKMARK bkOrigin, ULONG ulFlags) PURE;
    STDMETHOD(Restrict)(LPSRestriction lpRestriction, ULONG ulFlags) PURE;
    STDMETHOD(CreateBookmark)(BOOKMARK* lpbkPosition) PURE;
    STDMETHOD(FreeBookmark)(BOOKMARK bkPosition) PURE;
    STDMETHOD(SortTable)(LPSSortOrderSet lpSortCriteria, ULONG ulFlags) PURE;
    STDMETHOD(QuerySortOrder)(LPSSortOrderSet* lppSortCriteria) PURE;
    // Reads from the cursor and moves it past the rows returned, unless TBL_NOADVANCE is given. It
    // may return fewer rows than asked for; a set with cRows 0 marks the end and still has to be
    // freed.
    STDMETHOD(QueryRows)(LONG lRowCount, ULONG ulFlags, LPSRowSet* lppRows) PURE;
    STDMETHOD(Abort)() PURE;
    STDMETHOD(ExpandRow)(ULONG cbInstanceKey, LPBYTE pbInstanceKey, ULONG ulRowCount, ULONG ulFlags,
        LPSRowSet* lppRows, ULONG* lpulMoreRows) PURE;
    STDMETHOD(CollapseRow)(ULONG cbInstanceKey, LPBYTE pbInstanceKey, ULONG ulFlags, ULONG* lpulRowCount) PURE;
    STDMETHOD(WaitForCompletion)(ULONG ulFlags, ULONG ulTimeout, ULONG* lpulTableStatus) PURE;
    STDMETHOD(GetCollapseState)(ULONG ulFlags, ULONG cbInstanceKey, LPBYTE lpbInstanceKey,
        ULONG* lpcbCollapseState, LPBYTE* lppbCollapseState) PURE;
    STDMETHOD(SetCollapseState)(ULONG ulFlags, ULONG cbCollapseState, LPBYTE pbCollapseState,
        BOOKMARK* lpbkLocation) PURE;

protected:
    ~IMAPITable() = default;
};

// An object that holds others: a folder (of messages and folders).
struct IMAPIContainer : public IMAPIProp {
    STDMETHOD(GetContentsTable)(ULONG ulFlags, LPMAPITABLE* lppTable) PURE;
    STDMETHOD(GetHierarchyTable)(ULONG ulFlags, LPMAPITABLE* lppTable) PURE;
    // The object comes back as a plain IUnknown pointer. Check lpulObjType, for example for
    // MAPI_MESSAGE, before casting it to the matching interface.
    STDMETHOD(OpenEntry)(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
        ULONG* lpulObjType, LPUNKNOWN* lppUnk) PURE;
    STDMETHOD(SetSearchCriteria)(LPSRestriction lpRestriction, LPENTRYLIST lpContainerList,
        ULONG ulSearchFlags) PURE;
    STDMETHOD(GetSearchCriteria)(ULONG ulFlags, LPSRestriction* lppRestriction, LPENTRYLIST* lppContainerList,
        ULONG* lpulSearchState) PURE;

protected:
    ~IMAPIContainer() = default;
};

struct IMAPIFolder : public IMAPIContainer {
    // The new message becomes part of the folder only once SaveChanges is called on it; releasing
    // it before that discards it.
    STDMETHOD(CreateMessage)(LPCIID lpInterface, ULONG ulFlags, LPMESSAGE* lppMessage) PURE;
    STDMETHOD(CopyMessages)(LPENTRYLIST lpMsgList, LPCIID lpInterface, LPVOID lpDestFolder, ULONG_PTR ulUIParam,
        LPMAPIPROGRESS lpProgress, ULONG ulFlags) PURE;
    STDMETHOD(DeleteMessages)(LPENTRYLIST lpMsgList, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress,
        ULONG ulFlags) PURE;
    STDMETHOD(CreateFolder)(ULONG ulFolderType, LPWSTR lpszFolderName, LPWSTR lpszFolderComment,
        LPCIID lpInterface, ULONG ulFlags, LPMAPIFOLDER* lppFolder) PURE;
    STDMETHOD(CopyFolder)(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, LPVOID lpDestFolder,
        LPWSTR lpszNewFolderName, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress, ULONG ulFlags) PURE;
    STDMETHOD(DeleteFolder)(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress,
        ULONG ulFlags) PURE;
    STDMETHOD(SetReadFlags)(LPENTRYLIST lpMsgList, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress,
        ULONG ulFlags) PURE;
    STDMETHOD(GetMessageStatus)(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulFlags,
        ULONG* lpulMessageStatus) PURE;
    // Only the bits set in ulNewStatusMask change. A mask of 0x4 with a new status of 0 clears
    // that bit and leaves the others alone.
    STDMETHOD(SetMessageStatus)(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulNewStatus, ULONG ulNewStatusMask,
        ULONG* lpulOldStatus) PURE;
    STDMETHOD(SaveContentsSort)(LPSSortOrderSet lpSortCriteria, ULONG ulFlags) PURE;
    STDMETHOD(EmptyFolder)(ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress, ULONG ulFlags) PURE;

protected:
    ~IMAPIFolder() = default;
};

struct IMsgStore : public IMAPIProp {
    STDMETHOD(Advise)(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulEventMask, LPMAPIADVISESINK lpAdviseSink,
        ULONG_PTR* lpulConnection) PURE;
    STDMETHOD(Unadvise)(ULONG_PTR ulConnection) PURE;
    // The answer is in lpulResult, not in the return value, which only tells whether the
    // comparison could be made. Two ids of one object may differ in their bytes, so memcmp is no
    // substitute.
    STDMETHOD(CompareEntryIDs)(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2, LPENTRYID lpEntryID2,
        ULONG ulFlags, ULONG* lpulResult) PURE;
    // Same signature as IMAPIContainer::OpenEntry but a different slot, as a store is not a
    // container. A store pointer must not be cast to LPMAPICONTAINER.
    STDMETHOD(OpenEntry)(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
        ULONG* lpulObjType, LPUNKNOWN* lppUnk) PURE;
    STDMETHOD(SetReceiveFolder)(LPWSTR lpszMessageClass, ULONG ulFlags, ULONG cbEntryID, LPENTRYID lpEntryID) PURE;
    STDMETHOD(GetReceiveFolder)(LPWSTR lpszMessageClass, ULONG ulFlags, ULONG* lpcbEntryID, LPENTRYID* lppEntryID,
        LPWSTR* lppszExplicitClass) PURE;
    STDMETHOD(GetReceiveFolderTable)(ULONG ulFlags, LPMAPITABLE* lppTable) PURE;
    STDMETHOD(StoreLogoff)(ULONG* lpulFlags) PURE;
    STDMETHOD(AbortSubmit)(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulFlags) PURE;
    STDMETHOD(GetOutgoingQueue)(ULONG ulFlags, LPMAPITABLE* lppTable) PURE;
    STDMETHOD(SetLockState)(LPMESSAGE lpMessage, ULONG ulLockState) PURE;
    STDMETHOD(FinishedMsg)(ULONG ulFlags, ULONG cbEntryID, LPENTRYID lpEntryID) PURE;
    STDMETHOD(NotifyNewMail)(LPNOTIFICATION lpNotification) PURE;

protected:
    ~IMsgStore() = default;
};

struct IMessage : public IMAPIProp {
    STDMETHOD(GetAttachmentTable)(ULONG ulFlags, LPMAPITABLE* lppTable) PURE;
    // The attachment number is the one that CreateAttach returned or that a row of the attachment
    // table holds; it is not the row's position in that table.
    STDMETHOD(OpenAttach)(ULONG ulAttachmentNum, LPCIID lpInterface, ULONG ulFlags, LPATTACH* lppAttach) PURE;
    STDMETHOD(CreateAttach)(LPCIID lpInterface, ULONG ulFlags, ULONG* lpulAttachmentNum, LPATTACH* lppAttach) PURE;
    STDMETHOD(DeleteAttach)(ULONG ulAttachmentNum, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress,
        ULONG ulFlags) PURE;
    STDMETHOD(GetRecipientTable)(ULONG ulFlags, LPMAPITABLE* lppTable) PURE;
    STDMETHOD(ModifyRecipients)(ULONG ulFlags, LPADRLIST lpMods) PURE;
    STDMETHOD(SubmitMessage)(ULONG ulFlags) PURE;
    STDMETHOD(SetReadFlag)(ULONG ulFlags) PURE;

protected:
    ~IMessage() = default;
};

// Adds no methods of its own: an attachment's data and name are reached through the inherited
// property methods. The separate type still keeps an LPATTACH from being passed where an LPMESSAGE
// is expected.
struct IAttach : public IMAPIProp {
protected:
    ~IAttach() = default;
};
