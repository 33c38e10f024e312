// Kernel functions: texts. Included by winbase.h.
#pragma once

#include <cstdarg>

#include "windef.h"

// wsprintfW writes at most this many characters, terminator included, as the
// device's does; longer output is cut off.
#define WSPRINTF_MAX_CCH 1024

WINBASEAPI int WINAPI lstrlenW(LPCWSTR text);
WINBASEAPI LPWSTR WINAPI lstrcpyW(LPWSTR dest, LPCWSTR source);
WINBASEAPI LPWSTR WINAPI lstrcpynW(LPWSTR dest, LPCWSTR source, int cchMax);
WINBASEAPI LPWSTR WINAPI lstrcatW(LPWSTR dest, LPCWSTR source);
WINBASEAPI int WINAPI lstrcmpW(LPCWSTR first, LPCWSTR second);
WINBASEAPI int WINAPI lstrcmpiW(LPCWSTR first, LPCWSTR second);

// Returns the characters written without the terminator, or -1 for a null
// argument or an unsupported conversion (the output is then empty).
WINBASEAPI int wsprintfW(LPWSTR dest, LPCWSTR format, ...);
WINBASEAPI int WINAPI wvsprintfW(LPWSTR dest, LPCWSTR format, va_list args);

#define lstrlen lstrlenW
#define lstrcpy lstrcpyW
#define lstrcpyn lstrcpynW
#define lstrcat lstrcatW
#define lstrcmp lstrcmpW
#define lstrcmpi lstrcmpiW
#define wsprintf wsprintfW
#define wvsprintf wvsprintfW
