// The names of the device's keys as `nimbrel-device ui keys` takes them:
// Soft1, Soft2, Back, Action, Up, Down, Left, Right, Home, Talk, End, the
// keypad's 0-9, * and #, and text:... for characters typed as an input
// method types them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "winuser.h"

namespace nimbrel::automation {

struct KeyStroke {
    UINT virtualKey = 0;  // a key pressed and released, or 0 for text
    std::u16string text;  // characters typed (WM_CHAR), for text:...
};

// Key names compare without regard to letter case; nothing for an unknown
// name (or text: with invalid UTF-8).
std::optional<KeyStroke> ParseKeyName(std::string_view name);

// The list of names, for error messages.
const char* KeyNameList();

}  // namespace nimbrel::automation
