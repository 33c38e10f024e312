// Helpers of the registry suites: an owned key handle and a fresh device with
// one writable key, HKCU\Test.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "windows.h"

#include "support/TempDevice.h"

namespace nimbrel::test {

// Owns a registry handle and sets up the starting state for the registry tests, together with
// small writers for raw bytes and DWORDs. Out closes what is held before lending its address to an
// open or create call, so one object can be reused. Release gives the handle up, and the caller
// must then close it.
class ScopedKey {
public:
    ScopedKey() = default;
    ~ScopedKey() { Reset(); }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

    HKEY Get() const { return key_; }
    HKEY* Out() { Reset(); return &key_; }
    HKEY Release()
    {
        const HKEY key = key_;
        key_ = nullptr;
        return key;
    }
    void Reset()
    {
        if (key_)
            RegCloseKey(key_);
        key_ = nullptr;
    }

private:
    HKEY key_ = nullptr;
};

struct TestKey {
    // Declared before key, so the key closes while the device still exists.
    TempDevice device;
    ScopedKey key;

    TestKey()
    {
        DWORD disposition = 0;
        const LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, u"Test", 0, nullptr, REG_OPTION_NON_VOLATILE,
            KEY_ALL_ACCESS, nullptr, key.Out(), &disposition);
        // EXPECT, because ASSERT returns from the function and cannot be used in a constructor.
        EXPECT_EQ(result, ERROR_SUCCESS);
    }
};

// The UTF-16 bytes of a text, with or without its terminator.
inline std::vector<BYTE> TextBytes(std::u16string_view text, bool terminator = true)
{
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
        // Low byte first: "A" becomes 0x41, 0x00.
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    if (terminator)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

inline LONG SetBytes(HKEY key, const WCHAR* name, DWORD type, const std::vector<BYTE>& bytes)
{
    // The size is in bytes; an empty vector is passed as null with size 0.
    return RegSetValueExW(key, name, 0, type, bytes.empty() ? nullptr : bytes.data(), static_cast<DWORD>(bytes.size()));
}

inline LONG SetDwordValue(HKEY key, const WCHAR* name, DWORD value)
{
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

}  // namespace nimbrel::test
