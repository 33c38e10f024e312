/*
 * Allocates the buffer and cuts texts out of it by byte offsets, returning an empty view for a
 * range that does not fit.
 */
#include "CapsBuffer.h"

#include <algorithm>
#include <new>

bool CapsBuffer::Allocate(DWORD bytes)
{
    words_.reset();
    size_ = 0;
    // Rounds up to whole DWORDs: 5 bytes take two, 0 bytes one.
    const std::size_t count = (std::max<std::size_t>(bytes, sizeof(DWORD)) + sizeof(DWORD) - 1) / sizeof(DWORD);
    words_.reset(new (std::nothrow) DWORD[count]());
    if (!words_)
        return false;
    size_ = bytes;
    return true;
}

std::u16string_view CapsBuffer::Text(DWORD offset, DWORD bytes) const
{
    // Subtracting after the offset check avoids the wrap-around that offset + bytes could have.
    if (bytes < sizeof(WCHAR) || offset % sizeof(WCHAR) != 0 || offset > size_ || bytes > size_ - offset)
        return {};
    const auto* start = reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(words_.get()) + offset);
    std::u16string_view text(start, bytes / sizeof(WCHAR));
    // The size counts the terminator; a text may also stop before it.
    if (const auto end = text.find(u'\0'); end != std::u16string_view::npos)
        text = text.substr(0, end);
    return text;
}
