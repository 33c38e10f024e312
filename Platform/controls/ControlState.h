// What a control shows, for automation (the window tree) and tests: the
// check state of a check box, the entries of a list box, the state of an
// edit field, the position of a progress bar or spinner. Each control
// publishes its description on its own thread whenever it may have changed,
// so any thread reads it at once, without a message, even while the
// control's thread is busy.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "winbase.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"
#include "commctrl.h"

namespace nimbrel::controls {

struct ControlItem {
    std::u16string text;
    bool selected = false;
};

struct ControlDescription {
    // "static", "button", "checkbox", "edit", "listbox", "spinner" (a list
    // box stepped by an up-down control), "updown" or "progress".
    std::string kind;
    std::optional<bool> checked;
    std::vector<ControlItem> items;
    std::optional<int> selected;            // list boxes: the selected index, -1 for none
    std::optional<std::u16string> text;     // what the control shows, where it is not its window text (passwords)
    std::optional<bool> focused;            // the control, or its spinner partner, has the focus
    // Edit fields.
    std::optional<bool> readOnly;
    std::optional<unsigned> limit;
    std::optional<int> inputMode;           // IM_SPELL, IM_NUMBERS, ...
    std::optional<unsigned> caret;
    // Progress bars and up-down controls.
    std::optional<int> position;
    std::optional<int> low;
    std::optional<int> high;
    HWND buddy = nullptr;
};

// False for a window that is not one of the controls (or is gone).
bool DescribeControl(HWND control, ControlDescription& description);

// The controls' side: the latest description of a control, and its end.
void PublishDescription(HWND control, ControlDescription description);
void ForgetDescription(HWND control);

// A control that publishes nothing is asked on its thread with this private
// message instead: lParam is the ControlDescription to fill, the answer
// TRUE. (In the system range, which programs never use.) Asking waits for
// the control's thread, so controls should publish.
inline constexpr UINT kDescribeMessage = 0x03F0;

}  // namespace nimbrel::controls
