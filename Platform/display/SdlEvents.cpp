/*
 * Turns SDL's raw events into the device's input events. TranslateEvent picks the helper by event
 * type, and a helper answers nullopt when the event has no meaning on the device. Keys go through
 * the PlatformKeyOf table, while typed characters arrive separately as text. The functions keep no
 * state, so the window geometry has to be passed in with each event.
 */
#include "display/SdlEvents.h"

#include <algorithm>

#include "kernel/Unicode.h"
#include "winuser.h"

namespace nimbrel::display {
namespace {

// A host key without a device counterpart yields nothing for press and release alike, so neither
// arrives without the other.
std::optional<InputEvent> KeyEvent(const SDL_KeyboardEvent& key, InputEvent::Kind kind)
{
    const auto platformKey = PlatformKeyOf(key.keysym.sym);
    if (!platformKey)
        return std::nullopt;
    InputEvent event;
    event.kind = kind;
    event.virtualKey = *platformKey;
    return event;
}

std::optional<InputEvent> TextEvent(const SDL_TextInputEvent& text)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Text;
    event.text = kernel::FromUtf8(text.text);
    if (event.text.empty())
        return std::nullopt;
    return event;
}

std::optional<InputEvent> TapEvent(const SDL_MouseButtonEvent& button, const WindowGeometry& geometry, bool down)
{
    // The size and scale checks also protect the code below: a zero scale would divide by zero,
    // and a zero size would give std::clamp an upper bound under its lower one.
    if (button.button != SDL_BUTTON_LEFT || geometry.scale < 1 || geometry.width < 1 || geometry.height < 1)
        return std::nullopt;
    // Floor division, so that a point left of or above the window stays outside.
    auto unscale = [&](int coordinate) {
        // With scale 2, coordinate -1 gives -((1 + 1) / 2) = -1, where plain division would give 0
        // and count as inside.
        return coordinate >= 0 ? coordinate / geometry.scale : -((-coordinate + geometry.scale - 1) / geometry.scale);
    };
    POINT point{unscale(button.x - geometry.left), unscale(button.y - geometry.top)};
    const bool inside = point.x >= 0 && point.x < geometry.width && point.y >= 0 && point.y < geometry.height;
    if (down && !inside)
        return std::nullopt;
    // Changes only releases, since a press outside has already returned: at width 240, x = 250
    // becomes 239.
    point.x = std::clamp<LONG>(point.x, 0, geometry.width - 1);
    point.y = std::clamp<LONG>(point.y, 0, geometry.height - 1);
    InputEvent event;
    event.kind = down ? InputEvent::Kind::TapDown : InputEvent::Kind::TapUp;
    event.point = point;
    return event;
}

InputEvent CloseEvent()
{
    InputEvent event;
    event.kind = InputEvent::Kind::Close;
    return event;
}

}  // namespace

std::optional<UINT> PlatformKeyOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_F1:
        return VK_TSOFT1;
    case SDLK_F2:
        return VK_TSOFT2;
    case SDLK_F3:
        return VK_TTALK;
    case SDLK_F4:
        return VK_TEND;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
        return VK_TBACK;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_HOME:
        return VK_THOME;
    default:
        return std::nullopt;
    }
}

std::optional<InputEvent> TranslateEvent(const SDL_Event& event, const WindowGeometry& geometry)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        return KeyEvent(event.key, InputEvent::Kind::KeyDown);
    case SDL_KEYUP:
        return KeyEvent(event.key, InputEvent::Kind::KeyUp);
    case SDL_TEXTINPUT:
        return TextEvent(event.text);
    case SDL_MOUSEBUTTONDOWN:
        return TapEvent(event.button, geometry, true);
    case SDL_MOUSEBUTTONUP:
        return TapEvent(event.button, geometry, false);
    case SDL_QUIT:
        return CloseEvent();
    case SDL_WINDOWEVENT:
        // SdlWindow turns off SDL's quit on last window close, so closing the window arrives here
        // and not as SDL_QUIT.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            return CloseEvent();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

}  // namespace nimbrel::display
