// What the shell keeps for one menu bar: its owner, its two soft keys and the
// keys whose action the owner took over. The menu bar table holds these; the
// key filter and the menu bar window read copies of them.
#pragma once

#include <array>
#include <map>
#include <string>

#include "windows.h"

namespace nimbrel::shell {

struct SoftKeySlot {
    bool present = false;  // the menu has an item for this key
    std::u16string label;
    UINT command = 0;       // of a command item
    HMENU popup = nullptr;  // of a POPUP item (owned by the bar's menu)
    bool enabled = true;
};

struct MenuBar {
    HWND bar = nullptr;
    HWND owner = nullptr;     // the window that gets the commands
    HWND topLevel = nullptr;  // whose soft-key bar shows the labels
    // The loaded menu resource (null for an empty bar). The table's entry
    // owns it and destroys it with the bar; copies only look at it.
    HMENU menu = nullptr;
    std::array<SoftKeySlot, 2> keys;  // left, right
    // SHMBOF_ flags per virtual key, as SHCMBM_OVERRIDEKEY set them.
    std::map<UINT, WORD> overrides;

    WORD OverrideOf(UINT key) const
    {
        const auto it = overrides.find(key);
        return it == overrides.end() ? 0 : it->second;
    }
};

// The index of a soft key (0 left, 1 right), or -1 for another key.
inline int SoftKeyIndex(UINT key)
{
    if (key == VK_TSOFT1)
        return 0;
    if (key == VK_TSOFT2)
        return 1;
    return -1;
}

}  // namespace nimbrel::shell
