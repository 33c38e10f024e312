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
};

// False for a handle that is not a top-level window of this process.
bool SetSoftKeys(HWND topLevel, const display::SoftKey& left, const display::SoftKey& right);
bool ClearSoftKeys(HWND topLevel);
std::optional<SoftKeyLabels> GetSoftKeys(HWND topLevel);

}  // namespace nimbrel::user
