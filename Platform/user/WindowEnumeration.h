// The windows of this process as automation lists them (`ui tree`): read
// under the lock, without sending any message, so any thread may ask.
#pragma once

#include <string>
#include <vector>

#include "winuser.h"

namespace nimbrel::user {

struct WindowSnapshot {
    HWND hwnd = nullptr;
    std::u16string className;
    int id = 0;              // control id of a child window
    WORD templateId = 0;     // of a dialog made from a resource template
    std::u16string text;     // the text the window keeps (controls may keep their own: WM_GETTEXT)
    RECT rect{};             // screen coordinates
    bool visible = false;    // the window and all its parents
    bool enabled = false;
    bool focused = false;    // the focus window of its thread
    bool foreground = false; // the process's window in front
    HWND owner = nullptr;
    std::vector<WindowSnapshot> children;  // the top of the z-order first
};

// The top-level windows, the top of the z-order first, with their children.
std::vector<WindowSnapshot> SnapshotWindows();

}  // namespace nimbrel::user
