// Texts held by records: heap copies owned by exactly one holder. Assigning a
// new text to the holder frees the copy it held before.
#pragma once

#include <cstddef>
#include <memory>

#include "windows.h"

using OwnedText = std::unique_ptr<WCHAR[]>;

// A copy of the text; null when the text is null or memory runs out.
OwnedText CopyText(LPCWSTR text);

// Room for that many characters (the terminator included), holding an empty
// text; null when memory runs out.
OwnedText AllocateText(std::size_t characters);
