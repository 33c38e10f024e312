/*
 * Composes the screen before using it, so that a saved picture or a pixel count shows what the
 * windows hold at that moment. Screen size and DPI are set through the device's configuration.
 */
#include "Screenshots.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "device/Config.h"
#include "display/Screen.h"
#include "user/Compositor.h"

namespace nimbrel::test {

void KeepScreenshot(const std::string& name)
{
    user::ComposeScreen();
    const char* folder = std::getenv("NIMBREL_SCREENSHOT_DIR");
    // An unset or empty variable means no file, though the screen has been composed by then.
    if (!folder || !*folder)
        return;
    std::filesystem::create_directories(folder);
    display::WritePng(std::filesystem::path(folder) / (name + ".png"));
}

int PixelsNear(HWND window, COLORREF color, int tolerance)
{
    user::ComposeScreen();
    RECT rect{};
    GetWindowRect(window, &rect);
    const auto& screen = display::ScreenSurface();
    int count = 0;
    // The window is clipped to the screen, so parts outside it do not index past the pixels.
    for (int y = std::max<LONG>(0, rect.top); y < std::min<LONG>(screen.height, rect.bottom); ++y) {
        for (int x = std::max<LONG>(0, rect.left); x < std::min<LONG>(screen.width, rect.right); ++x) {
            const std::uint32_t pixel = screen.pixels[std::size_t(y) * screen.width + x];
            // Red is the high byte here but the low byte in a COLORREF, so the channels are
            // compared one by one.
            const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            if (std::abs(r - GetRValue(color)) <= tolerance && std::abs(g - GetGValue(color)) <= tolerance &&
                std::abs(b - GetBValue(color)) <= tolerance)
                ++count;
        }
    }
    return count;
}

void UseScreenOf(int dpi)
{
    const int scale = dpi / 96;
    device::SetConfig("screen.dpi", std::to_string(dpi));
    device::SetConfig("screen.width", std::to_string(240 * scale));
    device::SetConfig("screen.height", std::to_string(320 * scale));
}

}  // namespace nimbrel::test
