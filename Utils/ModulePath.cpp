// GetQuotedModulePath: the running program's full path in double quotes, as
// the platform wants a program to start for a wake-up or a notification.
#include "Exports.h"

#include "strsafe.h"

namespace {

// The work buffers hold a path of the device's longest length.
constexpr DWORD PathCapacity = MAX_PATH;

}  // namespace

HRESULT WINAPI GetQuotedModulePath(LPWSTR buffer, UINT capacity)
{
    WCHAR path[PathCapacity] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, PathCapacity);
    if (length == 0)
        return E_FAIL;
    // A path that filled the buffer was cut short; quoting it would name a
    // program that does not exist.
    if (length >= PathCapacity)
        return STRSAFE_E_INSUFFICIENT_BUFFER;

    WCHAR quoted[PathCapacity] = {};
    if (const HRESULT result = StringCchCopyW(quoted, PathCapacity, u"\""); FAILED(result))
        return result;
    if (const HRESULT result = StringCchCatW(quoted, PathCapacity, path); FAILED(result))
        return result;
    if (const HRESULT result = StringCchCatW(quoted, PathCapacity, u"\""); FAILED(result))
        return result;
    return StringCchCopyW(buffer, capacity, quoted);
}
