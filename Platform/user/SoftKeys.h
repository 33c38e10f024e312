// The two soft-key labels a top-level window shows in the screen's soft-key
// bar while it is in front. The shell sets them from a window's menu bar.
#pragma once

#include <optional>
#include <utility>

#include "winuser.h"

#include "display/Screen.h"

namespace nimbrel::user {

struct SoftKeyLabels {
    display::SoftKey left;
    display::SoftKey right;
    // The command id each key sends (automation lists it); none for a key
    // that opens a pop-up menu or that its window handles itself.
    std::optional<UINT> leftCommand;
    std::optional<UINT> rightCommand;
    // Whether the key opens a pop-up menu.
    bool leftPopup = false;
    bool rightPopup = false;
};

// False for a handle that is not a top-level window of this process.
bool SetSoftKeys(HWND topLevel, const display::SoftKey& left, const display::SoftKey& right);
bool SetSoftKeys(HWND topLevel, const SoftKeyLabels& keys);
bool ClearSoftKeys(HWND topLevel);
std::optional<SoftKeyLabels> GetSoftKeys(HWND topLevel);

}  // namespace nimbrel::user
