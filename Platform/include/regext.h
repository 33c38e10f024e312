// State values and registry change notifications: typed reads of a value,
// and registrations that tell a window, or start a program, when a watched
// value changes in a way a condition describes.
//
// Registrations live in device.db, so a write of a watched value by any
// process of the device is noticed: the writing process evaluates the
// conditions after its write is committed. A notification fires when the
// value's type or bytes differ from what the registration last saw (a value
// written again with the same data is no change) and the new value meets the
// condition:
//   - no condition, or REG_CT_ANYCHANGE: every change, deleting the value too;
//   - a DWORD target: the value must be a REG_DWORD; (value & dwMask) is
//     compared with TargetValue.dw as an unsigned number;
//   - a text target: the value must be a REG_SZ or REG_EXPAND_SZ; texts
//     compare without regard to letter case, by UTF-16 code units.
// The text comparisons REG_CT_CONTAINS, REG_CT_STARTS_WITH and
// REG_CT_ENDS_WITH always read TargetValue.psz. The other comparisons read
// TargetValue.psz when the watched value is a text at the time of the
// registration, TargetValue.dw otherwise. A deleted value meets only "any
// change".
//
// Delivery: a window notification posts its message to its window with
// wParam the new value for a REG_DWORD (0 otherwise) and lParam the user
// data. An application notification posts its message (wParam as above,
// lParam 0) to the top-level window found by class and title; when there is
// none it starts the program with the notification name as its command line
// (none with RNAF_NONAMEONCMDLINE) and posts the message once the program's
// window with that class and title exists: the write that fired waits for
// that window until it appears, the program ends, or 20 seconds have passed.
//
// Window notifications belong to the process that made them and end with it;
// application notifications stay until RegistryStopNotification.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "winreg.h"

DECLARE_HANDLE(HREGNOTIFY);

typedef enum tagREG_COMPARISONTYPE {
    REG_CT_ANYCHANGE = 0,
    REG_CT_EQUAL = 1,
    REG_CT_NOT_EQUAL = 2,
    REG_CT_GREATER = 3,
    REG_CT_GREATER_OR_EQUAL = 4,
    REG_CT_LESS = 5,
    REG_CT_LESS_OR_EQUAL = 6,
    REG_CT_CONTAINS = 7,
    REG_CT_STARTS_WITH = 8,
    REG_CT_ENDS_WITH = 9
} REG_COMPARISONTYPE;

typedef struct tagNOTIFICATIONCONDITION {
    REG_COMPARISONTYPE ctComparisonType;
    // Applied to a DWORD value before the comparison; ignored for texts.
    DWORD dwMask;
    union {
        LPCWSTR psz;
        DWORD dw;
    } TargetValue;
} NOTIFICATIONCONDITION;

// RegistryNotifyApp flags: start the program without the notification name
// on its command line.
#define RNAF_NONAMEONCMDLINE 0x00000001

// Reads a REG_DWORD of 4 bytes. S_OK; E_INVALIDARG for a null result pointer;
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) for a missing key or value,
// HRESULT_FROM_WIN32(ERROR_DATATYPE_MISMATCH) for a value of another type or
// size, or the HRESULT of the registry's error. The result is left alone on
// failure.
WINBASEAPI HRESULT WINAPI RegistryGetDWORD(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD* data);

// Reads a REG_SZ or REG_EXPAND_SZ (unexpanded) into a buffer of `characters`
// characters including the terminator. S_OK; E_INVALIDARG for a null buffer
// or a size of 0; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
// HRESULT_FROM_WIN32(ERROR_DATATYPE_MISMATCH) as above;
// HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) when the text and its
// terminator do not fit. On every failure the buffer holds an empty text.
WINBASEAPI HRESULT WINAPI RegistryGetString(
    HKEY key, LPCWSTR subKey, LPCWSTR valueName, LPWSTR data, UINT characters);

// The key is a predefined root or an open key, the subkey may be null (the
// key itself) and a null value name watches the key's default value; the key
// itself need not exist yet. E_INVALIDARG for a missing window or handle
// pointer, a bad key or value name, an unknown comparison type or a null text
// target; HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE) for a handle that is not a
// key. The handle ends with RegistryCloseNotification.
WINBASEAPI HRESULT WINAPI RegistryNotifyWindow(HKEY key, LPCWSTR subKey, LPCWSTR valueName, HWND window,
    UINT message, DWORD userData, NOTIFICATIONCONDITION* condition, HREGNOTIFY* notify);

WINBASEAPI HRESULT WINAPI RegistryCloseNotification(HREGNOTIFY notify);

// A named registration that outlives the program. The program path may be
// quoted; class and window name may be null (the program is then always
// started). HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS) when a registration of
// that name (compared without regard to case) exists; E_INVALIDARG as above,
// for a missing name or program and for unknown flags.
WINBASEAPI HRESULT WINAPI RegistryNotifyApp(HKEY key, LPCWSTR subKey, LPCWSTR valueName, LPCWSTR name,
    LPCWSTR application, LPCWSTR className, LPCWSTR windowName, UINT message, DWORD flags,
    NOTIFICATIONCONDITION* condition);

// HRESULT_FROM_WIN32(ERROR_NOT_FOUND) when no registration has that name.
WINBASEAPI HRESULT WINAPI RegistryStopNotification(LPCWSTR name);
