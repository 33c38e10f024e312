// The input of a windowed screen as the device's input: the device keys as
// key messages and typed text as characters for the thread in front, taps as
// left-button messages to the window under them, and the closing of the
// window as WM_CLOSE to the main window of the program, as the task manager
// asks it to close. Installed as the display's input handler when the
// platform loads.
#pragma once

#include "display/Input.h"

namespace nimbrel::user {

void HandleScreenInput(const display::InputEvent& event);

}  // namespace nimbrel::user
