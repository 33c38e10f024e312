/*
 * Keeps one heap copy of a text and zeroes it before the memory is freed. Assign, move assignment
 * and the destructor all go through Clear, so an old text is wiped before a new one takes its
 * place.
 */
#include "app/SecretText.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Stores through a volatile pointer so that the compiler cannot drop the
// writes to memory that is freed right after.
void Wipe(WCHAR* text, std::size_t characters)
{
    volatile WCHAR* p = text;
    for (std::size_t i = 0; i < characters; ++i)
        p[i] = 0;
}

}  // namespace

SecretText::SecretText(SecretText&& other) noexcept
    : text_(std::exchange(other.text_, nullptr)), length_(std::exchange(other.length_, 0))
{
}

SecretText& SecretText::operator=(SecretText&& other) noexcept
{
    // Without this check Clear would wipe the very text that is to be moved.
    if (this == &other)
        return *this;
    Clear();
    text_ = std::exchange(other.text_, nullptr);
    length_ = std::exchange(other.length_, 0);
    return *this;
}

HRESULT SecretText::Assign(const WCHAR* text, std::size_t length)
{
    Clear();
    if (!text && length)
        return E_INVALIDARG;
    WCHAR* copy = new (std::nothrow) WCHAR[length + 1];
    if (!copy)
        return E_OUTOFMEMORY;
    std::copy(text, text + length, copy);
    copy[length] = 0;
    text_ = copy;
    length_ = length;
    return S_OK;
}

void SecretText::Clear()
{
    if (!text_)
        return;
    // Wiped while the memory is still owned, terminator included: 8 characters clear 9.
    Wipe(text_, length_ + 1);
    delete[] text_;
    text_ = nullptr;
    length_ = 0;
}
