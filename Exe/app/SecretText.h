// A text that must not linger in memory, such as a password: held on the heap
// by one owner and overwritten with zeros before its memory is given back.
#pragma once

#include <cstddef>

#include "windows.h"

class SecretText {
public:
    SecretText() = default;
    ~SecretText() { Clear(); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;

    // Takes a copy of length characters (the text need not be terminated);
    // E_OUTOFMEMORY leaves the text empty.
    HRESULT Assign(const WCHAR* text, std::size_t length);
    // Wipes and frees the text.
    void Clear();

    // The zero-terminated text; an empty text when none is held.
    LPCWSTR Text() const { return text_ ? text_ : u""; }
    std::size_t Length() const { return length_; }

private:
    WCHAR* text_ = nullptr;
    std::size_t length_ = 0;
};
