// The C runtime's wide-string functions for the device's texts. WCHAR is
// char16_t here while the host's wchar_t is 32 bits, so the host's wcs*
// functions cannot read our texts: these are overloads of the same names that
// take WCHAR, and calls with WCHAR texts pick them. Included by windows.h.
//
// Semantics are those of the device's C runtime: LONG and ULONG results are
// 32 bits, and case-insensitive comparisons fold with towlower.
#pragma once

#include <cstdarg>
#include <cstddef>
// The standard library's own declarations come first: <string> later takes
// the addresses of std::wcstol and friends, which must not see these
// overloads.
#include <cwchar>

#include "windef.h"

// What _wcsicmp and _wcsnicmp return for a null argument.
#define _NLSCMPERROR 2147483647

NIMBREL_API std::size_t wcslen(const WCHAR* text);
NIMBREL_API WCHAR* wcscpy(WCHAR* dest, const WCHAR* source);
// Copies at most count characters; pads with zeros up to count and does not
// terminate when source is count characters or longer, as in C.
NIMBREL_API WCHAR* wcsncpy(WCHAR* dest, const WCHAR* source, std::size_t count);
NIMBREL_API WCHAR* wcscat(WCHAR* dest, const WCHAR* source);
// Appends at most count characters and always terminates.
NIMBREL_API WCHAR* wcsncat(WCHAR* dest, const WCHAR* source, std::size_t count);

NIMBREL_API int wcscmp(const WCHAR* first, const WCHAR* second);
NIMBREL_API int wcsncmp(const WCHAR* first, const WCHAR* second, std::size_t count);
NIMBREL_API int _wcsicmp(const WCHAR* first, const WCHAR* second);
NIMBREL_API int _wcsnicmp(const WCHAR* first, const WCHAR* second, std::size_t count);

NIMBREL_API const WCHAR* wcschr(const WCHAR* text, WCHAR c);
NIMBREL_API WCHAR* wcschr(WCHAR* text, WCHAR c);
NIMBREL_API const WCHAR* wcsrchr(const WCHAR* text, WCHAR c);
NIMBREL_API WCHAR* wcsrchr(WCHAR* text, WCHAR c);
NIMBREL_API const WCHAR* wcsstr(const WCHAR* text, const WCHAR* part);
NIMBREL_API WCHAR* wcsstr(WCHAR* text, const WCHAR* part);

// A heap copy freed with free(); null for null or when memory runs out.
NIMBREL_API WCHAR* _wcsdup(const WCHAR* text);

// Decimal conversions that skip leading white space and take a sign; a value
// out of range is clamped (and errno set to ERANGE).
NIMBREL_API int _wtoi(const WCHAR* text);
NIMBREL_API LONG _wtol(const WCHAR* text);
NIMBREL_API LONGLONG _wtoi64(const WCHAR* text);
// Base 0 (prefix 0x for 16, 0 for 8, else 10) or 2 to 36.
NIMBREL_API LONG wcstol(const WCHAR* text, WCHAR** end, int base);
NIMBREL_API ULONG wcstoul(const WCHAR* text, WCHAR** end, int base);

// Radix 2 to 36; a negative value gets a '-' in radix 10 only, in the other
// radixes its bits are written as unsigned. The buffer must hold 33
// characters (65 for the 64-bit forms).
NIMBREL_API WCHAR* _itow(int value, WCHAR* buffer, int radix);
NIMBREL_API WCHAR* _ltow(LONG value, WCHAR* buffer, int radix);
NIMBREL_API WCHAR* _ultow(ULONG value, WCHAR* buffer, int radix);
NIMBREL_API WCHAR* _i64tow(LONGLONG value, WCHAR* buffer, int radix);
NIMBREL_API WCHAR* _ui64tow(ULONGLONG value, WCHAR* buffer, int radix);

NIMBREL_API WCHAR towlower(WCHAR c);
NIMBREL_API WCHAR towupper(WCHAR c);
NIMBREL_API int iswdigit(WCHAR c);
NIMBREL_API int iswspace(WCHAR c);
NIMBREL_API int iswalpha(WCHAR c);

// Format with the platform's wide formatter (see wsprintfW). swprintf writes
// at most count characters including the terminator, always terminates, and
// returns -1 when the text did not fit. _snwprintf keeps the device's older
// contract: a text of exactly count characters is written without a
// terminator and returns count; a longer one is cut at count characters,
// unterminated, and returns -1.
NIMBREL_API int swprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...);
NIMBREL_API int vswprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, va_list args);
NIMBREL_API int _snwprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...);
NIMBREL_API int _vsnwprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, va_list args);
