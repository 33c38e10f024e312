// The Reg* functions on values: query, set, delete and enumerate. Data is
// handed back exactly as it was stored: a string written without its
// terminator, or with an odd byte count, reads back that way.
#include "winreg.h"

#include <algorithm>

#include "registry/ApiGuard.h"
#include "registry/KeyPath.h"
#include "registry/KeyStore.h"
#include "registry/OpenKey.h"

namespace {

using namespace nimbrel::registry;

// Hands out a value's data the way the platform does: with no size pointer
// nothing; with no buffer the size; with a buffer too small ERROR_MORE_DATA
// and the size needed; otherwise the bytes and their count.
LONG HandOutData(const std::vector<std::uint8_t>& stored, LPBYTE data, LPDWORD dataSize)
{
    const auto size = static_cast<DWORD>(stored.size());
    if (!dataSize)
        return ERROR_SUCCESS;
    const bool fits = *dataSize >= size;
    *dataSize = size;
    if (!data)
        return ERROR_SUCCESS;
    if (!fits)
        return ERROR_MORE_DATA;
    std::copy(stored.begin(), stored.end(), data);
    return ERROR_SUCCESS;
}

// The open key behind a handle when it was opened with the rights.
LONG KeyWithRights(HKEY key, DWORD rights, std::shared_ptr<const OpenKey>& open)
{
    if (const LONG error = LookupKey(key, open))
        return error;
    return open->Allows(rights) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The open key a value function works on, with the rights, and the value's
// checked name.
LONG KeyAndValueName(HKEY key, DWORD rights, LPCWSTR valueName, std::shared_ptr<const OpenKey>& open,
    std::u16string_view& name)
{
    if (const LONG error = KeyWithRights(key, rights, open))
        return error;
    name = TextOf(valueName);
    return CheckValueName(name);
}

}  // namespace

LONG WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    return Guarded([&]() -> LONG {
        if (data && !dataSize)
            return ERROR_INVALID_PARAMETER;
        std::shared_ptr<const OpenKey> open;
        std::u16string_view name;
        if (const LONG error = KeyAndValueName(key, KEY_QUERY_VALUE, valueName, open, name))
            return error;
        StoredValue value;
        if (const LONG error = ReadValue(open->Key(), name, value))
            return error;
        if (type)
            *type = value.type;
        return HandOutData(value.data, data, dataSize);
    });
}

LONG WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    return Guarded([&]() -> LONG {
        if (!data && dataSize)
            return ERROR_INVALID_PARAMETER;
        std::shared_ptr<const OpenKey> open;
        std::u16string_view name;
        if (const LONG error = KeyAndValueName(key, KEY_SET_VALUE, valueName, open, name))
            return error;
        return WriteValue(open->Key(), name, type, std::span<const std::uint8_t>(data, dataSize));
    });
}

LONG WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    return Guarded([&]() -> LONG {
        std::shared_ptr<const OpenKey> open;
        std::u16string_view name;
        if (const LONG error = KeyAndValueName(key, KEY_SET_VALUE, valueName, open, name))
            return error;
        return DeleteValue(open->Key(), name);
    });
}

LONG WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength, LPDWORD, LPDWORD type,
    LPBYTE data, LPDWORD dataSize)
{
    return Guarded([&]() -> LONG {
        if (!valueName || !valueNameLength || (data && !dataSize))
            return ERROR_INVALID_PARAMETER;
        std::shared_ptr<const OpenKey> open;
        if (const LONG error = KeyWithRights(key, KEY_QUERY_VALUE, open))
            return error;
        StoredValue value;
        if (const LONG error = ValueAt(open->Key(), index, value))
            return error;
        if (value.name.size() >= *valueNameLength)
            return ERROR_MORE_DATA;
        std::copy(value.name.begin(), value.name.end(), valueName);
        valueName[value.name.size()] = 0;
        *valueNameLength = static_cast<DWORD>(value.name.size());
        if (type)
            *type = value.type;
        return HandOutData(value.data, data, dataSize);
    });
}
