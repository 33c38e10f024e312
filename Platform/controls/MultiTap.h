// Spelling with the phone's keypad: each digit key cycles through its
// letters when it is pressed again within a second, and types its digit at
// the end of the cycle.
#pragma once

#include <optional>
#include <string_view>

#include "winbase.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"
#include "commctrl.h"

namespace nimbrel::controls {

class MultiTap {
public:
    static constexpr DWORD kCycleMs = 1000;

    // The characters of a keypad key, in order; empty for other keys.
    static std::u16string_view Letters(UINT virtualKey);

    struct Tap {
        char16_t character;
        bool replacesPrevious;  // the previous tap's character is replaced
    };
    // A press of a keypad key at `time` (milliseconds); nothing for keys
    // without letters.
    std::optional<Tap> Press(UINT virtualKey, DWORD time);
    // The pending character is final: the next press starts anew.
    void Commit() { key_ = 0; }
    bool Pending() const { return key_ != 0; }

private:
    UINT key_ = 0;
    std::size_t index_ = 0;
    DWORD time_ = 0;
};

}  // namespace nimbrel::controls
