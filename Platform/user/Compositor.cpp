/*
 * Builds a frame from the window surfaces and presents it. ComposeScreen forces a frame, while
 * ComposeIfChanged acts on the changed flag or a new clock text; both go through ComposeLocked
 * under UserMutex. If a surface is in use the frame is given up without being presented and has to
 * be composed again later.
 */
#include "user/Compositor.h"

#include <algorithm>

#include "display/Screen.h"
#include "gdi/Surface.h"
#include "user/Cursor.h"
#include "user/SoftKeys.h"
#include "user/Window.h"
#include "user/WindowEvents.h"
#include "user/WindowSurface.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

// Set by the first frame and never reset. Until then a process without windows composes nothing
// and the clock is not refreshed.
bool composedOnce = false;

std::uint32_t PixelOf(COLORREF color)
{
    // COLORREF keeps red in the lowest byte, the screen's pixels keep it above green and blue:
    // 0x00563412 becomes 0x00123456.
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

void FillClient(gdi::Surface& screen, const RECT& client)
{
    const std::uint32_t background = PixelOf(GetSysColor(COLOR_WINDOW));
    // Rows and columns are clamped to the surface, so a client area reaching past it writes
    // nothing outside the pixels.
    for (LONG y = std::max<LONG>(client.top, 0); y < std::min<LONG>(client.bottom, screen.height); ++y) {
        auto row = screen.pixels.begin() + std::ptrdiff_t(y) * screen.width;
        std::fill(row + std::max<LONG>(client.left, 0), row + std::min<LONG>(client.right, screen.width), background);
    }
}

void DrawWaitCursor(Lock& lock, gdi::Surface& screen, const RECT& client)
{
    const HICON icon = WaitCursorIcon(lock);
    int width = 0, height = 0;
    if (!icon || !gdi::GetIconPixels(icon, &width, &height, nullptr))
        return;
    const HDC dc = gdi::CreateDeviceContext(&screen, POINT{0, 0}, client, nullptr);
    if (!dc)
        return;
    // Centred in the client area: from 0 to 240 with an icon 20 wide, the left edge is (0 + 240 -
    // 20) / 2 = 110.
    DrawIconEx(dc, (client.left + client.right - width) / 2, (client.top + client.bottom - height) / 2, icon, 0, 0, 0,
        nullptr, DI_NORMAL);
    gdi::DestroyDeviceContext(dc);
}

bool ComposeLocked(Lock& lock)
{
    auto& table = WindowTable::Get();
    if (table.TopLevel().empty() && !composedOnce)
        return true;  // a process without windows shows no screen
    const auto& topLevel = table.TopLevel();
    // Checked before the first pixel is drawn, so a busy window leaves the previous frame
    // untouched.
    for (HWND hwnd : topLevel) {
        const auto window = table.Find(hwnd);
        if (window && window->IsVisibleSelf() && window->surface && window->surface->Busy())
            return false;
    }
    composedOnce = true;
    const display::FrameLayout& layout = display::Layout();
    gdi::Surface& screen = display::ScreenSurface();
    const RECT& client = layout.client;
    FillClient(screen, client);
    // Whether the frame shows a window: a screen that only ever shows its
    // bars (a hidden run) opens no window on the host's desktop.
    bool windowDrawn = false;
    // The list starts with the front window; going backwards lets the upper windows cover the
    // lower ones.
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) {
        const auto window = table.Find(*it);
        if (!window || !window->IsVisibleSelf() || !window->surface)
            continue;
        const RECT& rect = window->rect;
        const LONG left = std::max(rect.left, client.left);
        const LONG top = std::max(rect.top, client.top);
        const LONG right = std::min(rect.right, client.right);
        const LONG bottom = std::min(rect.bottom, client.bottom);
        if (right <= left || bottom <= top)
            continue;
        // The source offset skips what was clipped: a window at left -10 in a client area starting
        // at 0 is copied from its column 10. A failed copy returns before Present, so no partial
        // frame is shown.
        if (!window->surface->CopyTo(screen, left, top, left - rect.left, top - rect.top, right - left, bottom - top))
            return false;
        windowDrawn = true;
    }
    if (WaitCursorShown(lock))
        DrawWaitCursor(lock, screen, client);

    // Without a visible foreground window, title and soft-key labels are drawn empty, so those of
    // an earlier window do not remain.
    const auto front = table.Find(table.foreground);
    const bool shown = front && front->IsVisibleSelf();
    display::DrawCaption(shown ? front->text : std::u16string());
    const SoftKeyLabels keys = shown && front->softKeys ? *front->softKeys : SoftKeyLabels{};
    display::DrawSoftKeys(keys.left, keys.right);
    display::Present(windowDrawn ? display::FrameContent::Windows : display::FrameContent::BarsOnly);
    return true;
}

}  // namespace

bool ComposeScreen()
{
    Lock lock(UserMutex());
    // The flag is cleared before composing and set again on failure, so the next idle moment tries
    // once more.
    TakeWindowsChanged(lock);
    if (ComposeLocked(lock))
        return true;
    WindowsChanged(lock);
    return false;
}

void ComposeIfChanged(Lock& lock)
{
    if (TakeWindowsChanged(lock) && !ComposeLocked(lock)) {
        // A window is being drawn on; its context's release marks the
        // screen changed again.
        return;
    }
    // Only the caption changed: a window shown before has opened the
    // screen's window already, and a clock alone opens none.
    if (composedOnce && display::RefreshCaptionClock())
        display::Present(display::FrameContent::BarsOnly);
}

}  // namespace nimbrel::user
