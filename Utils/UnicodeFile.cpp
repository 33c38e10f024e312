// CreateUnicodeFile: a new file for a UTF-16 text, started with the
// byte-order mark; the open handle goes to the caller.
#include "Exports.h"

namespace {

// 0xFEFF, little-endian.
constexpr BYTE ByteOrderMark[] = {0xFF, 0xFE};

bool WriteByteOrderMark(HANDLE file)
{
    DWORD written = 0;
    return WriteFile(file, ByteOrderMark, sizeof(ByteOrderMark), &written, nullptr) && written == sizeof(ByteOrderMark);
}

}  // namespace

HRESULT WINAPI CreateUnicodeFile(LPCWSTR path, HANDLE* file)
{
    if (!file)
        return E_INVALIDARG;
    *file = INVALID_HANDLE_VALUE;
    HANDLE created = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE)
        return E_FAIL;
    if (!WriteByteOrderMark(created)) {
        // Nobody gets the handle, so it is closed here; and a file without
        // its mark is no text file of ours, so it does not stay behind
        // looking like one.
        CloseHandle(created);
        DeleteFileW(path);
        return E_FAIL;
    }
    *file = created;
    return S_OK;
}
