/*
 * Seals the backup password for the registry and opens it again. Store checks the text, protects
 * it and writes the value; Read queries the value, unprotects it with the same entropy and applies
 * the same check before filling the caller's SecretText. In Read only a missing key or value leads
 * to the default, and other failures come back as an HRESULT.
 */
#include "app/BackupPasswordSetting.h"

#include <vector>

#include "app/RegKey.h"
#include "wincrypt.h"

namespace {

constexpr LPCWSTR InstallationKey = u"Software\\Dovrane\\Nimbrel\\Installation";
constexpr LPCWSTR PasswordValue = u"BackupPassword";

// The password of an installation that has not set its own.
constexpr WCHAR DefaultPassword[] = u"Xo3fWj_aNcVt";

// Binds the protected bytes to this one use: a blob protected on the same
// device for any other purpose does not open as the backup password.
constexpr WCHAR ProtectionEntropy[] = u"Nimbrel backup password";

// A protected password is far smaller than this; anything larger is not one.
constexpr DWORD MaximumStoredBytes = 4096;

HRESULT LastError()
{
    // A failed call that left no error code must still fail: HRESULT_FROM_WIN32(0) would be S_OK.
    const DWORD error = GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// Store and Read must pass the same bytes, or a stored password no longer opens. The terminator is
// left out: 23 characters give 46 bytes. The cast is needed because DATA_BLOB has no const
// pointer.
DATA_BLOB EntropyBlob()
{
    return {static_cast<DWORD>(sizeof(ProtectionEntropy) - sizeof(WCHAR)),
        reinterpret_cast<BYTE*>(const_cast<WCHAR*>(ProtectionEntropy))};
}

// Plain bytes handed out by CryptUnprotectData: wiped before they are freed.
class UnprotectedBytes {
public:
    ~UnprotectedBytes()
    {
        if (!blob.pbData)
            return;
        // volatile keeps the compiler from dropping writes to memory that is about to be freed.
        volatile BYTE* p = blob.pbData;
        for (DWORD i = 0; i < blob.cbData; ++i)
            p[i] = 0;
        LocalFree(reinterpret_cast<HLOCAL>(blob.pbData));
    }

    DATA_BLOB blob{0, nullptr};
};

// Takes a length because the unprotected text has no terminator. A zero inside would end the
// password early for code that reads it as a zero-terminated string.
bool UsablePassword(const WCHAR* text, std::size_t length)
{
    if (length == 0 || length > BackupPasswordSetting::MaximumLength)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == 0)
            return false;
    }
    return true;
}

}  // namespace

HRESULT BackupPasswordSetting::Read(SecretText& password)
{
    // Cleared first, so that a failure leaves no earlier password with the caller.
    password.Clear();
    RegKey key;
    LONG result = key.Open(HKEY_LOCAL_MACHINE, InstallationKey, KEY_READ);
    if (result == ERROR_FILE_NOT_FOUND)
        return password.Assign(DefaultPassword, ARRAYSIZE(DefaultPassword) - 1);
    if (result != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(result);

    // The first query passes no buffer and gets the size, which must be 1 to 4096 before memory is
    // taken for the second.
    DWORD size = 0;
    result = key.QueryBinary(PasswordValue, nullptr, size);
    if (result == ERROR_FILE_NOT_FOUND)
        return password.Assign(DefaultPassword, ARRAYSIZE(DefaultPassword) - 1);
    if (result != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(result);
    if (size == 0 || size > MaximumStoredBytes)
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    std::vector<BYTE> stored(size);
    result = key.QueryBinary(PasswordValue, stored.data(), size);
    if (result != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(result);

    DATA_BLOB protectedBlob{size, stored.data()};
    DATA_BLOB entropy = EntropyBlob();
    UnprotectedBytes plain;
    if (!CryptUnprotectData(&protectedBlob, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
            &plain.blob))
        return LastError();
    const auto* text = reinterpret_cast<const WCHAR*>(plain.blob.pbData);
    // Seven bytes would give length 3 with one byte left over; the remainder check rejects them.
    const std::size_t length = plain.blob.cbData / sizeof(WCHAR);
    if (plain.blob.cbData % sizeof(WCHAR) != 0 || !UsablePassword(text, length))
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    return password.Assign(text, length);
}

HRESULT BackupPasswordSetting::Store(LPCWSTR password)
{
    if (!password)
        return E_INVALIDARG;
    const std::size_t length = wcslen(password);
    if (!UsablePassword(password, length))
        return E_INVALIDARG;

    DATA_BLOB plain{static_cast<DWORD>(length * sizeof(WCHAR)), reinterpret_cast<BYTE*>(const_cast<WCHAR*>(password))};
    DATA_BLOB entropy = EntropyBlob();
    DATA_BLOB sealed{0, nullptr};
    if (!CryptProtectData(&plain, u"Nimbrel backup password", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
            &sealed))
        return LastError();

    // The key is opened only after sealing has worked, so a failure to protect leaves the old
    // value in place.
    RegKey key;
    LONG result = key.Create(HKEY_LOCAL_MACHINE, InstallationKey, nullptr, REG_OPTION_NON_VOLATILE,
        KEY_READ | KEY_SET_VALUE, nullptr);
    if (result == ERROR_SUCCESS)
        result = RegSetValueExW(key.Handle(), PasswordValue, 0, REG_BINARY, sealed.pbData, sealed.cbData);
    LocalFree(reinterpret_cast<HLOCAL>(sealed.pbData));
    return HRESULT_FROM_WIN32(result);
}

HRESULT BackupPasswordSetting::Reset()
{
    RegKey key;
    LONG result = key.Open(HKEY_LOCAL_MACHINE, InstallationKey, KEY_SET_VALUE);
    if (result == ERROR_SUCCESS)
        result = RegDeleteValueW(key.Handle(), PasswordValue);
    // A missing key and a missing value both end here: the default already applies, so a repeated
    // Reset succeeds.
    if (result == ERROR_FILE_NOT_FOUND)
        return S_OK;
    return HRESULT_FROM_WIN32(result);
}
