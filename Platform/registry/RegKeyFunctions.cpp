// The Reg* functions on keys: open, create, close, flush, delete, enumerate
// and describe.
#include "winreg.h"

#include <algorithm>

#include "registry/ApiGuard.h"
#include "registry/KeyPath.h"
#include "registry/KeyStore.h"
#include "registry/OpenKey.h"

namespace {

using namespace nimbrel::registry;

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t FileTimeEpochOffset = 116444736000000000;

// One microsecond is ten ticks, and the sum is split into two 32-bit halves. For example,
// utcMicros 0 gives 0x019DB1DED53E8000: low half 0xD53E8000, high half 0x019DB1DE.
FILETIME FileTimeOf(std::int64_t utcMicros)
{
    const auto ticks = static_cast<std::uint64_t>(utcMicros * 10 + FileTimeEpochOffset);
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

// True when the buffer of capacity characters holds the text and its
// terminator; the caller checks that before anything is written.
bool Fits(const std::u16string& text, DWORD capacity)
{
    // Strictly less, because the terminator takes one place: a 5-character name needs a capacity
    // of 6, and a capacity of 0 refuses even the empty text.
    return text.size() < capacity;
}

// Writes size() + 1 characters with no check of its own, so Fits must have passed for the same
// buffer first.
void CopyText(const std::u16string& text, WCHAR* buffer)
{
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
}

DWORD Length(const std::u16string& text)
{
    return static_cast<DWORD>(text.size());
}

// The open key a subkey is named under, and the subkey's path below it.
LONG BaseAndPath(HKEY key, std::u16string_view subKey, std::shared_ptr<const OpenKey>& base, KeyPath& path)
{
    // The handle is resolved first, so when handle and path are both bad the caller gets the
    // handle's error.
    if (const LONG error = LookupKey(key, base))
        return error;
    return KeyPath::Parse(subKey, path);
}

}  // namespace

// Opens without creating. No right of the base handle is checked here; the requested access goes
// to InsertKey together with the found key, and *result stays null on every error after the first
// check.
LONG WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result)
{
    return Guarded([&]() -> LONG {
        if (!result)
            return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        std::shared_ptr<const OpenKey> base;
        KeyPath path;
        if (const LONG error = BaseAndPath(key, TextOf(subKey), base, path))
            return error;
        KeyRef found;
        if (const LONG error = FindKey(base->Key(), path, found))
            return error;
        *result = InsertKey(std::move(found), access);
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR className, DWORD options, REGSAM access,
    LPSECURITY_ATTRIBUTES, HKEY* result, LPDWORD disposition)
{
    return Guarded([&]() -> LONG {
        // Unlike in RegOpenKeyExW, a null subKey is refused, and this must come before it is
        // converted to a string view below, which would read through the pointer.
        if (!subKey || !result)
            return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        // A volatile key is kept like any other: the device has no restart
        // at which it would go away.
        if (options & ~static_cast<DWORD>(REG_OPTION_VOLATILE))
            return ERROR_INVALID_PARAMETER;
        std::shared_ptr<const OpenKey> base;
        KeyPath path;
        if (const LONG error = BaseAndPath(key, subKey, base, path))
            return error;
        KeyRef found;
        bool created = false;
        // Lacking the right is not an error at this point. It goes to CreateKey as a flag, because
        // whether anything has to be created is known only once the path has been followed.
        const bool mayCreate = base->Allows(KEY_CREATE_SUB_KEY);
        if (const LONG error = CreateKey(base->Key(), path, TextOf(className), mayCreate, found, created))
            return error;
        *result = InsertKey(std::move(found), access);
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegCloseKey(HKEY key)
{
    return Guarded([&] { return CloseKey(key); });
}

LONG WINAPI RegFlushKey(HKEY key)
{
    return Guarded([&]() -> LONG {
        std::shared_ptr<const OpenKey> open;
        // The lookup serves only to reject a bad handle: FlushStore takes no key, so the flush is
        // not limited to the one named.
        if (const LONG error = LookupKey(key, open))
            return error;
        FlushStore();
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey)
{
    // As on the device, the key goes with all its subkeys. The rights of the
    // parent's handle do not matter.
    return Guarded([&]() -> LONG {
        if (!subKey)
            return ERROR_INVALID_PARAMETER;
        std::shared_ptr<const OpenKey> base;
        KeyPath path;
        if (const LONG error = BaseAndPath(key, subKey, base, path))
            return error;
        return DeleteKey(base->Key(), path);
    });
}

LONG WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPWSTR className,
    LPDWORD classLength, PFILETIME lastWriteTime)
{
    return Guarded([&]() -> LONG {
        // className is optional but needs classLength as its capacity; classLength alone is
        // accepted and receives just the length.
        if (!name || !nameLength || (className && !classLength))
            return ERROR_INVALID_PARAMETER;
        std::shared_ptr<const OpenKey> open;
        if (const LONG error = LookupKey(key, open))
            return error;
        if (!open->Allows(KEY_ENUMERATE_SUB_KEYS))
            return ERROR_ACCESS_DENIED;
        SubkeyEntry entry;
        if (const LONG error = SubkeyAt(open->Key(), index, entry))
            return error;
        // Both buffers are tested before either is written, so ERROR_MORE_DATA leaves the texts
        // and both lengths unchanged. The lengths needed are not reported, unlike in
        // RegQueryInfoKeyW.
        if (!Fits(entry.name, *nameLength) || (className && !Fits(entry.className, *classLength)))
            return ERROR_MORE_DATA;
        CopyText(entry.name, name);
        *nameLength = Length(entry.name);
        if (className)
            CopyText(entry.className, className);
        if (classLength)
            *classLength = Length(entry.className);
        if (lastWriteTime)
            *lastWriteTime = FileTimeOf(entry.writtenMicros);
        return ERROR_SUCCESS;
    });
}

LONG WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
    LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
    LPDWORD maxValueSize, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime)
{
    return Guarded([&]() -> LONG {
        if (className && !classLength)
            return ERROR_INVALID_PARAMETER;
        std::shared_ptr<const OpenKey> open;
        if (const LONG error = LookupKey(key, open))
            return error;
        if (!open->Allows(KEY_QUERY_VALUE))
            return ERROR_ACCESS_DENIED;
        KeyInfo info;
        if (const LONG error = QueryKeyInfo(open->Key(), info))
            return error;
        // Tested before any output is written, so on this path only *classLength changes. With an
        // 8-character class and a capacity of 8 it becomes 8, while a retry needs 9 to hold the
        // terminator.
        if (className && !Fits(info.className, *classLength)) {
            *classLength = Length(info.className);
            return ERROR_MORE_DATA;
        }
        if (className)
            CopyText(info.className, className);
        if (classLength)
            *classLength = Length(info.className);
        if (subKeys)
            *subKeys = info.subkeys;
        if (maxSubKeyLength)
            *maxSubKeyLength = info.maxSubkeyLength;
        if (maxClassLength)
            *maxClassLength = info.maxClassLength;
        if (values)
            *values = info.values;
        if (maxValueNameLength)
            *maxValueNameLength = info.maxValueNameLength;
        if (maxValueSize)
            *maxValueSize = info.maxValueSize;
        // No descriptor is looked up; the size reported is 0 for every key.
        if (securityDescriptorSize)
            *securityDescriptorSize = 0;
        if (lastWriteTime)
            *lastWriteTime = FileTimeOf(info.writtenMicros);
        return ERROR_SUCCESS;
    });
}
