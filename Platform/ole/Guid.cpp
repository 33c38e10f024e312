// GUIDs: random version-4 GUIDs and their registry form.
#include "objbase.h"

#include <sodium.h>

#include "ole/Sodium.h"

// The identifier of IUnknown, 00000000-0000-0000-C000-000000000046.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

constexpr int GuidStringLength = 38;

WCHAR* PutHex(WCHAR* out, unsigned long long value, int digits)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i)
        *out++ = static_cast<WCHAR>(hex[(value >> (i * 4)) & 0xF]);
    return out;
}

}  // namespace

HRESULT CoCreateGuid(GUID* guid)
{
    if (!guid)
        return E_INVALIDARG;
    if (!nimbrel::ole::SodiumReady())
        return E_FAIL;
    randombytes_buf(guid, sizeof(GUID));
    // Version 4 (random) in the top nibble of Data3, the RFC 4122 variant in
    // the top bits of Data4[0].
    guid->Data3 = static_cast<WORD>((guid->Data3 & 0x0FFF) | 0x4000);
    guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & 0x3F) | 0x80);
    return S_OK;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cchMax)
{
    if (!buffer || cchMax < GuidStringLength + 1)
        return 0;
    WCHAR* out = buffer;
    *out++ = u'{';
    out = PutHex(out, guid.Data1, 8);
    *out++ = u'-';
    out = PutHex(out, guid.Data2, 4);
    *out++ = u'-';
    out = PutHex(out, guid.Data3, 4);
    *out++ = u'-';
    out = PutHex(out, guid.Data4[0], 2);
    out = PutHex(out, guid.Data4[1], 2);
    *out++ = u'-';
    for (int i = 2; i < 8; ++i)
        out = PutHex(out, guid.Data4[i], 2);
    *out++ = u'}';
    *out = 0;
    return GuidStringLength + 1;
}
