// Whole numbers typed by a person (settings, command-line arguments): in
// decimal, or in hex after "0x".
#pragma once

#include <charconv>
#include <concepts>
#include <string_view>

namespace nimbrel::device {

// False unless the whole text is the number (no blanks, nothing after the
// digits) and the value fits in T.
template <std::integral T>
bool ParseNumber(std::string_view text, T& value)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty())
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace nimbrel::device
