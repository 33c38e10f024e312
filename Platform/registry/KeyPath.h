// Key paths and value names as callers give them, checked once before the
// store sees them: a path is a sequence of key names separated by single
// backslashes (one trailing backslash is allowed, as in "Groups\"), each name
// 1 to 255 characters; a value name has at most 16383 characters. Names must
// be well-formed UTF-16 without zero characters, because the store keeps them
// as UTF-8 text and an ill-formed name would silently become another name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace nimbrel::registry {

constexpr std::size_t MaxKeyNameLength = 255;
constexpr std::size_t MaxValueNameLength = 16383;

class KeyPath {
public:
    // ERROR_SUCCESS, or ERROR_INVALID_PARAMETER for an empty name between
    // backslashes, a name that is too long or ill-formed.
    static LONG Parse(std::u16string_view text, KeyPath& path);

    const std::vector<std::u16string>& Names() const { return names_; }
    bool Empty() const { return names_.empty(); }

private:
    std::vector<std::u16string> names_;
};

// ERROR_SUCCESS or ERROR_INVALID_PARAMETER, as for the names of a key path.
LONG CheckValueName(std::u16string_view name);

// The form in which names are compared: case-folded UTF-8.
std::string FoldedName(std::u16string_view name);

// A text of a zero-terminated caller's pointer; null gives an empty text.
std::u16string_view TextOf(const WCHAR* text);

}  // namespace nimbrel::registry
