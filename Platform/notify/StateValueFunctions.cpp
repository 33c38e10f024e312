// RegistryGetDWORD and RegistryGetString: typed reads of one value through
// the registry's API, so that both predefined roots and open keys work.
#include "regext.h"

#include <cstring>
#include <vector>

#include "notify/ApiGuard.h"

namespace {

// An open subkey, or the key itself when there is no subkey.
class SubKey {
public:
    ~SubKey()
    {
        if (opened_)
            RegCloseKey(opened_);
    }

    LONG Open(HKEY key, LPCWSTR subKey)
    {
        if (!subKey || !*subKey) {
            key_ = key;
            return ERROR_SUCCESS;
        }
        const LONG result = RegOpenKeyExW(key, subKey, 0, KEY_QUERY_VALUE, &opened_);
        key_ = opened_;
        return result;
    }

    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
    HKEY opened_ = nullptr;
};

// The value's type and bytes. A value that grows between the size query and
// the read is read again, a few times at most.
LONG ReadValue(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD& type, std::vector<BYTE>& data)
{
    SubKey open;
    if (const LONG result = open.Open(key, subKey); result != ERROR_SUCCESS)
        return result;
    LONG result = ERROR_MORE_DATA;
    for (int attempt = 0; attempt < 4 && result == ERROR_MORE_DATA; ++attempt) {
        DWORD size = 0;
        result = RegQueryValueExW(open.Get(), valueName, nullptr, &type, nullptr, &size);
        if (result != ERROR_SUCCESS)
            return result;
        data.resize(size);
        result = RegQueryValueExW(open.Get(), valueName, nullptr, &type, data.data(), &size);
        if (result == ERROR_SUCCESS)
            data.resize(size);
    }
    return result;
}

}  // namespace

HRESULT WINAPI RegistryGetDWORD(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD* data)
{
    if (!data)
        return E_INVALIDARG;
    return nimbrel::notify::GuardedResult([&]() -> HRESULT {
        DWORD type = 0;
        std::vector<BYTE> bytes;
        if (const LONG result = ReadValue(key, subKey, valueName, type, bytes); result != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(result);
        if (type != REG_DWORD || bytes.size() != sizeof(DWORD))
            return HRESULT_FROM_WIN32(ERROR_DATATYPE_MISMATCH);
        std::memcpy(data, bytes.data(), sizeof(DWORD));
        return S_OK;
    });
}

HRESULT WINAPI RegistryGetString(HKEY key, LPCWSTR subKey, LPCWSTR valueName, LPWSTR data, UINT characters)
{
    if (!data || characters == 0)
        return E_INVALIDARG;
    data[0] = u'\0';
    return nimbrel::notify::GuardedResult([&]() -> HRESULT {
        DWORD type = 0;
        std::vector<BYTE> bytes;
        if (const LONG result = ReadValue(key, subKey, valueName, type, bytes); result != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(result);
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return HRESULT_FROM_WIN32(ERROR_DATATYPE_MISMATCH);
        // The text ends at its first zero character or with its bytes; a
        // trailing odd byte belongs to no character.
        std::size_t length = bytes.size() / sizeof(WCHAR);
        for (std::size_t i = 0; i < length; ++i) {
            WCHAR c;
            std::memcpy(&c, bytes.data() + i * sizeof(WCHAR), sizeof c);
            if (c == u'\0') {
                length = i;
                break;
            }
        }
        if (length >= characters)
            return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
        std::memcpy(data, bytes.data(), length * sizeof(WCHAR));
        data[length] = u'\0';
        return S_OK;
    });
}
