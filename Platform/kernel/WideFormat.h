// The one wide printf formatter of the platform, shared by StringCch*PrintfW,
// wsprintfW and the C runtime's swprintf family, so that every one of them
// reads its arguments the same way.
//
// Arguments come through C varargs as the device passes them: a text is a
// pointer, %d %u %x %c and their 'l' forms read 32 bits (int, LONG, DWORD,
// UINT, a promoted WCHAR), %I64 and %ll read 64 bits and %I, %z and %p read a
// pointer-sized value. %s and %ls take a WCHAR text, %hs and %S a narrow
// (UTF-8) text; a null text prints "(null)". Flags '-', '+', ' ', '#', '0',
// a width and a precision (either may be '*') work as in C. Floating-point
// conversions are not supported and %n is refused, because writing through a
// pointer taken from a format string is unsafe.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "windef.h"

namespace nimbrel::kernel {

enum class FormatStatus {
    Complete,   // the whole text was written
    Truncated,  // the text did not fit; the first `limit` characters were written
    BadFormat,  // an unsupported or incomplete conversion; nothing after it was written
};

struct FormatResult {
    FormatStatus status;
    std::size_t length;  // characters written, never more than the limit
};

// Formats into buffer, writing at most `limit` characters and no terminator:
// callers decide where the terminator goes. buffer may be null when limit is 0.
FormatResult FormatWide(WCHAR* buffer, std::size_t limit, const WCHAR* format, va_list args);

}  // namespace nimbrel::kernel
