// The kernel's text functions: lstr* and wsprintfW. Unlike the safe string
// functions they take no destination size; a null text is refused rather
// than dereferenced.
#include "winbase.h"

#include "kernel/WideFormat.h"

int WINAPI lstrlenW(LPCWSTR text)
{
    if (!text)
        return 0;
    int length = 0;
    while (text[length])
        ++length;
    return length;
}

LPWSTR WINAPI lstrcpyW(LPWSTR dest, LPCWSTR source)
{
    if (!dest || !source)
        return nullptr;
    LPWSTR out = dest;
    // The assignment is also the test, so the terminator is copied before the loop ends.
    while ((*out++ = *source++)) {
    }
    return dest;
}

LPWSTR WINAPI lstrcpynW(LPWSTR dest, LPCWSTR source, int cchMax)
{
    if (!dest || !source)
        return nullptr;
    // With no room even for a terminator, dest is left as it was.
    if (cchMax <= 0)
        return dest;
    int i = 0;
    // cchMax counts the terminator: "abcdef" with 4 copies "abc" and puts the null at index 3.
    for (; i + 1 < cchMax && source[i]; ++i)
        dest[i] = source[i];
    dest[i] = 0;
    return dest;
}

LPWSTR WINAPI lstrcatW(LPWSTR dest, LPCWSTR source)
{
    if (!dest || !source)
        return nullptr;
    lstrcpyW(dest + lstrlenW(dest), source);
    return dest;
}

int WINAPI wvsprintfW(LPWSTR dest, LPCWSTR format, va_list args)
{
    if (!dest)
        return -1;
    // One unit is held back for the terminator written below. Only a bad format is an error; any
    // other status keeps the text written so far.
    const auto result = nimbrel::kernel::FormatWide(dest, WSPRINTF_MAX_CCH - 1, format, args);
    if (result.status == nimbrel::kernel::FormatStatus::BadFormat) {
        dest[0] = 0;
        return -1;
    }
    dest[result.length] = 0;
    return static_cast<int>(result.length);
}

int wsprintfW(LPWSTR dest, LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    // Failure comes back as -1 from wvsprintfW, and va_end still runs.
    const int written = wvsprintfW(dest, format, args);
    va_end(args);
    return written;
}
