/*
 * Allocates texts without throwing, so running out of memory shows as null.
 */
#include "app/OwnedText.h"

#include <new>

OwnedText CopyText(LPCWSTR text)
{
    if (!text)
        return nullptr;
    const std::size_t length = wcslen(text);
    // The extra character is the terminator, which the copy below includes.
    OwnedText copy = AllocateText(length + 1);
    if (!copy)
        return nullptr;
    std::copy(text, text + length + 1, copy.get());
    return copy;
}

OwnedText AllocateText(std::size_t characters)
{
    if (characters == 0)
        return nullptr;
    OwnedText text(new (std::nothrow) WCHAR[characters]);
    if (text)
        text[0] = 0;
    return text;
}
