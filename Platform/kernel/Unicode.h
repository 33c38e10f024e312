// Conversions between the platform's UTF-16 texts and the UTF-8 texts of the
// host (file names, SQLite, command lines). Malformed input becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace nimbrel::kernel {

std::string ToUtf8(std::u16string_view text);
// A zero-terminated text; null gives an empty string.
std::string ToUtf8(const char16_t* text);
std::u16string FromUtf8(std::string_view text);

// Length of a zero-terminated text; 0 for null.
std::size_t Length(const char16_t* text);

// Simple case folding for the platform's case-insensitive names (registry
// keys and values, window classes): Unicode lower case, one unit at a time.
char16_t FoldCase(char16_t c);
std::u16string FoldCase(std::u16string_view text);

}  // namespace nimbrel::kernel
