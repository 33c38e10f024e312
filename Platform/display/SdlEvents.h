// What the sdl window's events mean on the device: the host keys that stand
// for the device's keypad, typed text, clicks as taps on the screen and the
// closing of the window.
#pragma once

#include <SDL.h>

#include <optional>

#include "display/Input.h"

namespace nimbrel::display {

// The device key a host key stands for, as the platform's virtual key code;
// nullopt for a host key the device does not have (digits, '*' and '#' come
// as typed text instead).
std::optional<UINT> PlatformKeyOf(SDL_Keycode key);

// Where the window shows the screen: the framebuffer's size, the
// magnification and the window position of the framebuffer's top left
// corner (the screen is centred when the window is larger than it).
struct WindowGeometry {
    int width = 0;
    int height = 0;
    int scale = 1;
    int left = 0;
    int top = 0;
};

// The input event for an SDL event, nullopt for one the device ignores.
// Clicks are taps with the left button, at framebuffer coordinates: a press
// outside the screen is ignored, a release outside it lands on the nearest
// edge so that the press it ends is always ended.
std::optional<InputEvent> TranslateEvent(const SDL_Event& event, const WindowGeometry& geometry);

}  // namespace nimbrel::display
