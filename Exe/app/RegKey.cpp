/*
 * Wraps one registry key and checks what the platform returns before callers use it. Open and
 * Create work on a local handle and pass it to Hold only on success, which is what keeps the
 * earlier key alive on a failure. The reads then use the held key and test the type first, so a
 * value of the wrong type is reported as invalid data even when it is also too long for the
 * buffer.
 */
#include "app/RegKey.h"

#include <limits>

LONG RegKey::Open(HKEY parent, LPCWSTR path, REGSAM access)
{
    HKEY opened = nullptr;
    const LONG result = RegOpenKeyExW(parent, path, 0, access, &opened);
    if (result != ERROR_SUCCESS)
        return result;
    Hold(opened);
    return ERROR_SUCCESS;
}

LONG RegKey::Create(HKEY parent, LPCWSTR path, LPWSTR className, DWORD options, REGSAM access,
    LPSECURITY_ATTRIBUTES security, LPDWORD disposition)
{
    HKEY created = nullptr;
    DWORD reported = 0;
    const LONG result = RegCreateKeyExW(parent, path, 0, className, options, access, security, &created, &reported);
    if (disposition)
        *disposition = reported;
    if (result != ERROR_SUCCESS)
        return result;
    Hold(created);
    return ERROR_SUCCESS;
}

LONG RegKey::QueryDword(LPCWSTR name, DWORD& value) const
{
    DWORD type = REG_NONE;
    DWORD read = 0;
    DWORD size = sizeof(read);
    const LONG result = RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size);
    if ((result == ERROR_SUCCESS || result == ERROR_MORE_DATA) && type != REG_DWORD)
        return ERROR_INVALID_DATA;
    // More data here means a REG_DWORD longer than 4 bytes, which is malformed rather than a
    // buffer problem.
    if (result != ERROR_SUCCESS)
        return result == ERROR_MORE_DATA ? ERROR_INVALID_DATA : result;
    // A shorter value would leave bytes of the number unset.
    if (size != sizeof(read))
        return ERROR_INVALID_DATA;
    value = read;
    return ERROR_SUCCESS;
}

LONG RegKey::QueryString(LPCWSTR name, LPWSTR buffer, DWORD& characters) const
{
    // Saved because the count is zeroed at once, which makes every later failure report 0.
    const DWORD capacity = characters;
    characters = 0;
    // Keeps the multiplication to bytes below from wrapping to a small size.
    if (capacity > std::numeric_limits<DWORD>::max() / sizeof(WCHAR))
        return ERROR_INVALID_PARAMETER;
    if (buffer && capacity)
        buffer[0] = 0;
    DWORD type = REG_NONE;
    DWORD bytes = capacity * sizeof(WCHAR);
    const LONG result = RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    // Clears the buffer again, since the platform may have written to it before the result is
    // rejected.
    const auto fail = [&](LONG error) {
        if (buffer && capacity)
            buffer[0] = 0;
        return error;
    };
    if ((result == ERROR_SUCCESS || result == ERROR_MORE_DATA) && type != REG_SZ && type != REG_EXPAND_SZ)
        return fail(ERROR_INVALID_DATA);
    if (result != ERROR_SUCCESS)
        return fail(result);
    if (!buffer) {
        // The characters the stored bytes fill; a text read into that many
        // succeeds when it is well formed.
        characters = (bytes + 1) / sizeof(WCHAR);
        return ERROR_SUCCESS;
    }
    if (bytes == 0) {
        // An empty text still needs its terminator.
        if (capacity == 0)
            return ERROR_MORE_DATA;
        buffer[0] = 0;
        characters = 1;
        return ERROR_SUCCESS;
    }
    if (bytes % sizeof(WCHAR) != 0)
        return fail(ERROR_INVALID_DATA);
    const DWORD read = bytes / sizeof(WCHAR);
    // The text "ab" is stored as 6 bytes, so read is 3 and buffer[2] must be the terminator.
    if (buffer[read - 1] != 0)
        return fail(ERROR_INVALID_DATA);
    characters = read;
    return ERROR_SUCCESS;
}

LONG RegKey::QueryBinary(LPCWSTR name, LPVOID buffer, DWORD& bytes) const
{
    DWORD type = REG_NONE;
    const LONG result = RegQueryValueExW(key_, name, nullptr, &type, static_cast<BYTE*>(buffer), &bytes);
    // Checked after the read, so the buffer and the count may have changed even when the type is
    // refused.
    if ((result == ERROR_SUCCESS || result == ERROR_MORE_DATA) && type != REG_BINARY)
        return ERROR_INVALID_DATA;
    return result;
}

LONG RegKey::SetString(LPCWSTR name, LPCWSTR text, DWORD type)
{
    if (!text)
        return ERROR_INVALID_DATA;
    const std::size_t length = wcslen(text);
    // Leaves room for the terminator, so that the byte count still fits a DWORD.
    if (length >= std::numeric_limits<DWORD>::max() / sizeof(WCHAR))
        return ERROR_INVALID_DATA;
    const DWORD bytes = static_cast<DWORD>((length + 1) * sizeof(WCHAR));
    return RegSetValueExW(key_, name, 0, type, reinterpret_cast<const BYTE*>(text), bytes);
}

void RegKey::Close()
{
    if (!key_)
        return;
    RegCloseKey(key_);
    // Cleared so that a second Close, or the destructor after it, does not close the handle twice.
    key_ = nullptr;
}

void RegKey::Hold(HKEY key)
{
    Close();
    key_ = key;
}
