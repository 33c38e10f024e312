#include "display/Screen.h"

#include <algorithm>
#include <mutex>

#include "device/DeviceDirectory.h"
#include "display/Backend.h"
#include "display/FrameBars.h"
#include "display/HeadlessBackend.h"
#include "gdi/DeviceMetrics.h"
#include "windows.h"

namespace nimbrel::display {
namespace {

struct ScreenState {
    std::recursive_mutex mutex;
    bool ready = false;
    unsigned generation = 0;
    int dpi = 96;
    FrameLayout layout{};
    gdi::Surface surface;
    std::unique_ptr<Backend> backend;
    std::u16string title;
    std::vector<gdi::DrawnText> softKeyTexts;  // of the soft-key bar's last paint
    SYSTEMTIME shownTime{};  // the minute the caption's clock shows
};

ScreenState& State()
{
    static ScreenState* state = new ScreenState;  // outlives static destructors of other areas
    return *state;
}

FrameLayout ComputeLayout(int width, int height, int dpi)
{
    const int caption = std::min(gdi::CaptionBarHeight(dpi), height / 2);
    const int softKeys = std::min(gdi::SoftKeyBarHeight(dpi), height - caption);
    FrameLayout layout;
    layout.screen = RECT{0, 0, width, height};
    layout.caption = RECT{0, 0, width, caption};
    layout.softKeys = RECT{0, height - softKeys, width, height};
    layout.client = RECT{0, caption, width, height - softKeys};
    return layout;
}

bool SameMinute(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
        a.wMinute == b.wMinute;
}

void RepaintCaption(ScreenState& state)
{
    GetLocalTime(&state.shownTime);
    PaintCaption(state.surface, state.layout, state.dpi, state.title, state.shownTime);
}

std::unique_ptr<Backend> MakeConfiguredBackend()
{
    // FIXME: the sdl backend is not built yet; a device configured for it
    // keeps its screen in memory like a headless one.
    return std::make_unique<HeadlessBackend>();
}

// Brings the screen in line with the current device: sized from its
// configuration, the bars painted, the client area cleared.
ScreenState& Current()
{
    ScreenState& state = State();
    const unsigned generation = device::Generation();
    if (state.ready && state.generation == generation)
        return state;
    state.generation = generation;
    state.dpi = gdi::ScreenDpi();
    const int width = gdi::ScreenWidth();
    const int height = gdi::ScreenHeight();
    state.layout = ComputeLayout(width, height, state.dpi);
    state.surface.width = width;
    state.surface.height = height;
    state.surface.pixels.assign(std::size_t(width) * height, 0xFFFFFF);
    if (!state.backend)
        state.backend = MakeConfiguredBackend();
    state.ready = true;
    state.title.clear();
    RepaintCaption(state);
    PaintSoftKeys(state.surface, state.layout, state.dpi, SoftKey{u"", true}, SoftKey{u"", true}, &state.softKeyTexts);
    return state;
}

}  // namespace

const FrameLayout& Layout()
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    return Current().layout;
}

gdi::Surface& ScreenSurface()
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    return Current().surface;
}

void DrawCaption(const std::u16string& title)
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    Current();
    state.title = title;
    RepaintCaption(state);
}

bool RefreshCaptionClock()
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    Current();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    if (SameMinute(now, state.shownTime))
        return false;
    RepaintCaption(state);
    return true;
}

void DrawSoftKeys(const SoftKey& left, const SoftKey& right)
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    Current();
    PaintSoftKeys(state.surface, state.layout, state.dpi, left, right, &state.softKeyTexts);
}

std::vector<gdi::DrawnText> SoftKeyBarTexts()
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    Current();
    return state.softKeyTexts;
}

void Present()
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    Current().backend->Present(state.surface);
}

bool WritePng(const std::filesystem::path& path, std::string* error)
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    return WritePng(Current().surface, path, error);
}

std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend)
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    if (!backend)
        backend = std::make_unique<HeadlessBackend>();
    std::swap(state.backend, backend);
    return backend;
}

Backend& CurrentBackend()
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    return *Current().backend;
}

}  // namespace nimbrel::display
