#include "display/Screen.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

#include "device/Config.h"
#include "device/DeviceDirectory.h"
#include "display/Backend.h"
#include "display/FrameBars.h"
#include "display/HeadlessBackend.h"
#include "display/SdlBackend.h"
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
    bool backendSet = false;  // by SetBackend, rather than by the configuration
    // The configured backend in place: "headless", or "sdl" for its window,
    // open or (windowWaits) still to open at the first frame with windows
    // while a headless backend stands in for it. A window that could not
    // open leaves "headless". Empty when the choice was not made yet or
    // SetBackend made it.
    std::string chosen;
    bool windowWaits = false;
    WindowBackendMaker windowMaker;  // empty: SdlBackend::Open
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

// The backend the device's configuration asks for: "headless" or "sdl".
std::string ConfiguredBackendName()
{
    try {
        return device::GetConfig("display.backend");
    } catch (const std::exception&) {
        // An unreadable configuration keeps the screen in memory.
        return "headless";
    }
}

int ConfiguredScale()
{
    try {
        return static_cast<int>(std::clamp<long long>(device::GetConfigInt("display.scale"), 1, 8));
    } catch (const std::exception&) {
        return 2;
    }
}

// Backends that put a window on the host's desktop.
bool OpensAWindow(const std::string& name)
{
    return name == "sdl";
}

// Puts in place the backend that the device's configuration asks for, unless
// one was set by hand. A window is not opened yet: a headless backend stands
// in for it until the first frame with windows. An open or waiting window
// stays when the device asks for the same kind again.
void ChooseBackend(ScreenState& state)
{
    if (state.backendSet)
        return;
    const std::string name = ConfiguredBackendName();
    if (state.backend && name == state.chosen)
        return;
    state.backend.reset();  // an open window closes
    state.windowWaits = OpensAWindow(name);
    state.chosen = state.windowWaits ? name : "headless";
    state.backend = std::make_unique<HeadlessBackend>();
    state.backend->Present(state.surface);
}

// Opens the window that waited for a frame with windows in place of its
// stand-in, which stays when no window opens.
void OpenWaitingWindow(ScreenState& state)
{
    state.windowWaits = false;
    SdlOptions options;
    options.width = state.surface.width;
    options.height = state.surface.height;
    options.scale = ConfiguredScale();
    std::string error;
    std::unique_ptr<Backend> window =
        state.windowMaker ? state.windowMaker(options, &error) : SdlBackend::Open(options, &error);
    if (!window) {
        // A process without a desktop still works, with its screen in
        // memory.
        std::fprintf(stderr, "nimbrel: no sdl window, the screen stays headless: %s\n", error.c_str());
        state.chosen = "headless";
        return;
    }
    state.backend = std::move(window);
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
    state.ready = true;
    state.title.clear();
    RepaintCaption(state);
    PaintSoftKeys(state.surface, state.layout, state.dpi, SoftKey{u"", true}, SoftKey{u"", true}, &state.softKeyTexts);
    ChooseBackend(state);
    return state;
}

Backend& BackendOf(ScreenState& state)
{
    Current();
    if (!state.backend)
        ChooseBackend(state);
    return *state.backend;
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

void Present(FrameContent content)
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    BackendOf(state);
    if (content == FrameContent::Windows && state.windowWaits)
        OpenWaitingWindow(state);
    state.backend->Present(state.surface);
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
    state.backendSet = backend != nullptr;
    state.chosen.clear();
    state.windowWaits = false;
    // Null hands the choice back to the device's configuration, made at the
    // next use of the screen.
    std::swap(state.backend, backend);
    return backend;
}

Backend& CurrentBackend()
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    return BackendOf(state);
}

WindowBackendMaker SetWindowBackendMaker(WindowBackendMaker maker)
{
    ScreenState& state = State();
    std::lock_guard lock(state.mutex);
    std::swap(state.windowMaker, maker);
    return maker;
}

}  // namespace nimbrel::display
