// Safe string functions: every copy, append and format is bounded by the size
// of the destination, which always ends up zero-terminated. Sizes are counted
// in characters (StringCch*) or in bytes (StringCb*), terminator included.
//
// Results: S_OK; STRSAFE_E_INSUFFICIENT_BUFFER when the text did not fit (the
// destination then holds as much as fits, terminated);
// STRSAFE_E_INVALID_PARAMETER for a null destination, a size of 0 or one
// above STRSAFE_MAX_CCH, or a source that is null or not terminated where it
// must be.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "windef.h"
#include "winerror.h"

#define STRSAFE_MAX_CCH 2147483647
#define STRSAFE_E_INSUFFICIENT_BUFFER ((HRESULT)0x8007007AL)
#define STRSAFE_E_INVALID_PARAMETER ((HRESULT)0x80070057L)

#define STRSAFEAPI EXTERN_C NIMBREL_API HRESULT

typedef WCHAR* STRSAFE_LPWSTR;
typedef const WCHAR* STRSAFE_LPCWSTR;
typedef const WCHAR* STRSAFE_PCNZWCH;

STRSAFEAPI StringCchLengthW(STRSAFE_PCNZWCH text, std::size_t cchMax, std::size_t* cchLength);
STRSAFEAPI StringCbLengthW(STRSAFE_PCNZWCH text, std::size_t cbMax, std::size_t* cbLength);

STRSAFEAPI StringCchCopyW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_LPCWSTR source);
STRSAFEAPI StringCchCopyNW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_PCNZWCH source, std::size_t cchToCopy);
STRSAFEAPI StringCbCopyW(STRSAFE_LPWSTR dest, std::size_t cbDest, STRSAFE_LPCWSTR source);

STRSAFEAPI StringCchCatW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_LPCWSTR source);
STRSAFEAPI StringCchCatNW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_PCNZWCH source, std::size_t cchToAppend);
STRSAFEAPI StringCbCatW(STRSAFE_LPWSTR dest, std::size_t cbDest, STRSAFE_LPCWSTR source);

STRSAFEAPI StringCchPrintfW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_LPCWSTR format, ...);
STRSAFEAPI StringCchVPrintfW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_LPCWSTR format, va_list args);
STRSAFEAPI StringCbPrintfW(STRSAFE_LPWSTR dest, std::size_t cbDest, STRSAFE_LPCWSTR format, ...);
STRSAFEAPI StringCbVPrintfW(STRSAFE_LPWSTR dest, std::size_t cbDest, STRSAFE_LPCWSTR format, va_list args);

// Texts are wide on the device, so the generic names are the W functions.
#define StringCchLength StringCchLengthW
#define StringCbLength StringCbLengthW
#define StringCchCopy StringCchCopyW
#define StringCchCopyN StringCchCopyNW
#define StringCbCopy StringCbCopyW
#define StringCchCat StringCchCatW
#define StringCchCatN StringCchCatNW
#define StringCbCat StringCbCatW
#define StringCchPrintf StringCchPrintfW
#define StringCchVPrintf StringCchVPrintfW
#define StringCbPrintf StringCbPrintfW
#define StringCbVPrintf StringCbVPrintfW
