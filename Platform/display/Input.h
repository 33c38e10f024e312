// The input boundary of the screen: a windowed backend turns the host's keys,
// typing, mouse clicks and the closing of its window into InputEvents and
// hands them to the one installed handler. The display area lies below the
// windows, so it only reports; the user area installs the handler that makes
// key messages, characters and clicks of them.
#pragma once

#include <functional>
#include <string>

#include "windef.h"

namespace nimbrel::display {

struct InputEvent {
    enum class Kind {
        KeyDown,  // a device key pressed (again on auto-repeat)
        KeyUp,    // a device key released
        Text,     // characters typed (digits, '*', '#' and any other text)
        TapDown,  // the pointer pressed on the screen
        TapUp,    // the pointer released
        Close,    // the window was closed: the program in front is asked to close
    };

    Kind kind = Kind::KeyDown;
    UINT virtualKey = 0;  // KeyDown, KeyUp: the platform's virtual key code
    std::u16string text;  // Text
    POINT point{};        // TapDown, TapUp: framebuffer coordinates
};

using InputHandler = std::function<void(const InputEvent& event)>;

// Installs the handler and returns the one it replaces; an empty handler
// drops input. The handler runs on the backend's own thread, never with a
// display lock held, so it may call into the rest of the platform.
InputHandler SetInputHandler(InputHandler handler);

// Hands an event to the installed handler; false when there is none and the
// event is dropped.
bool DeliverInput(const InputEvent& event);

}  // namespace nimbrel::display
