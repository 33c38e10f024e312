// A registry key held by the program, with reads that check the value's type.
// Results are the platform's error codes (ERROR_SUCCESS is 0).
#pragma once

#include "windows.h"

class RegKey {
public:
    RegKey() = default;
    ~RegKey() { Close(); }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Opening or creating another key closes the one held and holds the new
    // one; when that fails the key held so far stays as it was.
    LONG Open(HKEY parent, LPCWSTR path, REGSAM access);
    // The disposition (REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY) is
    // written whenever the pointer is given, also on failure (then 0 unless
    // the platform reported one).
    LONG Create(HKEY parent, LPCWSTR path, LPWSTR className, DWORD options, REGSAM access,
        LPSECURITY_ATTRIBUTES security, LPDWORD disposition = nullptr);

    // A REG_DWORD of 4 bytes; anything else is ERROR_INVALID_DATA. The value
    // is written only on success.
    LONG QueryDword(LPCWSTR name, DWORD& value) const;
    // characters: on entry the buffer's capacity, on success the characters
    // read with the terminator; it is 0 on every failure. Only REG_SZ and
    // REG_EXPAND_SZ are texts; an odd byte count or a text without its
    // terminator is ERROR_INVALID_DATA, and a text longer than the buffer the
    // platform's ERROR_MORE_DATA. A failed read leaves an empty text in the
    // buffer. Without a buffer the characters the value fills are reported.
    LONG QueryString(LPCWSTR name, LPWSTR buffer, DWORD& characters) const;
    // bytes: on entry the buffer's size, on return the platform's count. Only
    // REG_BINARY is accepted.
    LONG QueryBinary(LPCWSTR name, LPVOID buffer, DWORD& bytes) const;

    // Writes the text with its terminator under the type (REG_SZ or
    // REG_EXPAND_SZ); a null text is ERROR_INVALID_DATA.
    LONG SetString(LPCWSTR name, LPCWSTR text, DWORD type = REG_SZ);

    void Close();

    // The key held, or null; for the writes the wrapper does not cover.
    HKEY Handle() const { return key_; }

private:
    void Hold(HKEY key);

    HKEY key_ = nullptr;
};
