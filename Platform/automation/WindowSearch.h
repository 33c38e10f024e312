// Looking for windows of this process as `ui wait` and `ui close` need them.
#pragma once

#include <optional>
#include <string>

#include "winuser.h"

namespace nimbrel::automation {

struct WindowQuery {
    std::optional<std::u16string> text;  // a window text or drawn text containing it
    std::optional<WORD> dialog;          // a dialog made from this template
};

// The first visible window that matches (top-level windows from the top of
// the z-order, each before its children); null when none does.
HWND FindShownWindow(const WindowQuery& query);

// The window the platform's task manager closes: the root owner of the
// window in front, else the first unowned top-level window (visible ones
// first); null without windows.
HWND MainWindow();

}  // namespace nimbrel::automation
