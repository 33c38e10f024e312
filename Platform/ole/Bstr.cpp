// BSTR texts. A block is [marker][byte length][characters][terminator]; the
// BSTR points at the characters, so the length sits in the 32 bits just
// before them as callers of the device expect. The marker lets
// SysFreeString ignore a pointer that is no BSTR instead of freeing it.
#include "oleauto.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint32_t Marker = 0x52545342;  // "BSTR"
// Byte lengths are 32 bits and must leave room for the header.
constexpr UINT MaxLength = 0x7FFFFFF0 / sizeof(OLECHAR);

struct Header {
    std::uint32_t marker;
    std::uint32_t byteLength;
};
static_assert(sizeof(Header) == 8);

Header* HeaderOf(BSTR text)
{
    if (!text)
        return nullptr;
    auto* header = reinterpret_cast<Header*>(reinterpret_cast<char*>(text) - sizeof(Header));
    return header->marker == Marker ? header : nullptr;
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    if (length > MaxLength)
        return nullptr;
    const std::size_t bytes = std::size_t(length) * sizeof(OLECHAR);
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes + sizeof(OLECHAR)));
    if (!header)
        return nullptr;
    header->marker = Marker;
    header->byteLength = static_cast<std::uint32_t>(bytes);
    auto* characters = reinterpret_cast<OLECHAR*>(header + 1);
    if (text)
        std::memcpy(characters, text, bytes);
    else
        std::memset(characters, 0, bytes);
    characters[length] = 0;
    return characters;
}

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    UINT length = 0;
    while (text[length])
        ++length;
    return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text)
{
    Header* header = HeaderOf(text);
    if (!header)
        return;
    header->marker = 0;
    std::free(header);
}

UINT SysStringByteLen(BSTR text)
{
    const Header* header = HeaderOf(text);
    return header ? header->byteLength : 0;
}

UINT SysStringLen(BSTR text)
{
    return SysStringByteLen(text) / sizeof(OLECHAR);
}
