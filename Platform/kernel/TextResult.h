// How the platform's text-returning functions (locale items, date and time
// texts) hand out a result: a size of 0 asks for the length, terminator
// included; otherwise the text and its terminator are copied when they fit.
#pragma once

#include <cstring>
#include <string_view>

#include "winbase.h"

namespace nimbrel::kernel {

// Returns the characters written (or needed) with the terminator, or 0 with
// ERROR_INVALID_PARAMETER (a negative size, a size without a buffer) or
// ERROR_INSUFFICIENT_BUFFER.
inline int ReturnText(std::u16string_view text, WCHAR* buffer, int size)
{
    if (size < 0 || (size > 0 && !buffer)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int needed = static_cast<int>(text.size()) + 1;
    if (size == 0)
        return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.data(), text.size() * sizeof(WCHAR));
    buffer[text.size()] = 0;
    return needed;
}

}  // namespace nimbrel::kernel
