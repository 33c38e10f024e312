/*
 * Tests the SDL window from the inside out. First come the plain translations, from host key to
 * device key and from SDL event to device input, checked with tables and no window. Then a real
 * SdlBackend runs on SDL's offscreen driver, where frames go in through Present, are read back
 * from the window and compared, and pushed events come out at the input handler. Last, the
 * configuration and environment decide whether Present opens a window or stays headless. The
 * window works on its own thread, so waits are bounded by kBound.
 */
#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/Config.h"
#include "display/Backend.h"
#include "display/Input.h"
#include "display/Screen.h"
#include "display/SdlBackend.h"
#include "display/SdlEvents.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "winuser.h"

namespace nimbrel::display {
namespace {

using namespace std::chrono_literals;
using Kind = InputEvent::Kind;

constexpr auto kBound = 10s;  // how long the window's thread may take to answer

// A frame whose every pixel differs from its neighbours, so that a pixel
// taken from the wrong place shows.
gdi::Surface Pattern(int width, int height, std::uint32_t seed)
{
    // A step right adds 0x010307 and a step down 0x0B0D11, cut to 24 bits. With seed 0x102030 the
    // pixel at 2,1 is 0x102030 + 0x02060E + 0x0B0D11 = 0x1D334F. Different seeds keep two frames
    // from being mistaken for one another.
    gdi::Surface frame(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            frame.pixels[std::size_t(y) * width + x] = (seed + std::uint32_t(x) * 0x010307 + std::uint32_t(y) * 0x0B0D11) & 0xFFFFFF;
    }
    return frame;
}

// The first window pixel that is not the frame's pixel magnified, as text.
std::string FirstMismatch(const gdi::Surface& window, const gdi::Surface& frame, int scale)
{
    // The sizes are settled first, since the loops below index the frame by the window's
    // coordinates and would run past its end otherwise.
    if (window.width != frame.width * scale || window.height != frame.height * scale)
        return "window is " + std::to_string(window.width) + "x" + std::to_string(window.height);
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const auto shown = window.pixels[std::size_t(y) * window.width + x];
            // Integer division maps a block of scale by scale window pixels to one frame pixel: at
            // scale 3, columns 6, 7 and 8 all read column 2. Blurred magnification would therefore
            // show as a mismatch.
            const auto drawn = frame.pixels[std::size_t(y / scale) * frame.width + x / scale];
            if (shown != drawn)
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    // An empty text means that the pictures agree; callers compare against it so that a failure
    // prints the position.
    return "";
}

// Sets (or, with null, removes) an environment variable for the life of
// the holder.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before the change, because the pointer from getenv may no longer
        // be valid after setenv. An empty optional records that the variable was not set, which
        // differs from set but empty.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive the holder; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Collects what reaches the input handler.
class InputLog {
public:
    InputLog()
    {
        previous_ = SetInputHandler([this](const InputEvent& event) {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
            arrived_.notify_all();
        });
    }
    ~InputLog() { SetInputHandler(std::move(previous_)); }

    // Returns a copy of what has arrived once there are at least count events, or when kBound has
    // passed. The result can therefore be shorter or longer than count, and the caller has to
    // check its size.
    std::vector<InputEvent> WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, kBound, [&] { return events_.size() >= count; });
        return events_;
    }

private:
    InputHandler previous_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<InputEvent> events_;
};

SdlOptions Offscreen(int width, int height, int scale)
{
    SdlOptions options;
    options.width = width;
    options.height = height;
    options.scale = scale;
    // SDL's offscreen driver needs no desktop, so these windows open on a machine without a
    // display.
    options.videoDriver = "offscreen";
    return options;
}

struct KeyCase {
    std::string name;
    SDL_Keycode key;
    // Empty when the host key stands for no device key. Digits belong here because they arrive as
    // typed text; mapping them too would enter them twice.
    std::optional<UINT> platformKey;
};

class SdlKeyMap : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeyMap, HostKeyStandsForDeviceKey)
{
    EXPECT_EQ(PlatformKeyOf(GetParam().key), GetParam().platformKey);
}

INSTANTIATE_TEST_SUITE_P(Display, SdlKeyMap,
    ::testing::Values(KeyCase{"F1_soft1", SDLK_F1, VK_F1}, KeyCase{"F2_soft2", SDLK_F2, VK_F2},
        KeyCase{"Escape_back", SDLK_ESCAPE, VK_ESCAPE}, KeyCase{"Backspace_back", SDLK_BACKSPACE, VK_ESCAPE},
        KeyCase{"Return_action", SDLK_RETURN, VK_RETURN}, KeyCase{"KeypadEnter_action", SDLK_KP_ENTER, VK_RETURN},
        KeyCase{"Up", SDLK_UP, VK_UP}, KeyCase{"Down", SDLK_DOWN, VK_DOWN}, KeyCase{"Left", SDLK_LEFT, VK_LEFT},
        KeyCase{"Right", SDLK_RIGHT, VK_RIGHT}, KeyCase{"Home_lwin", SDLK_HOME, VK_LWIN},
        KeyCase{"F3_talk", SDLK_F3, VK_F3}, KeyCase{"F4_end", SDLK_F4, VK_F4},
        KeyCase{"Digit_typed_not_key", SDLK_5, std::nullopt}, KeyCase{"Letter_none", SDLK_a, std::nullopt},
        KeyCase{"F5_none", SDLK_F5, std::nullopt}, KeyCase{"End_none", SDLK_END, std::nullopt}),
    test::NameOfCase());

SDL_Event KeyboardEvent(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    // SDL_Event is a union whose members begin with the same type field, so this and the next line
    // write the same storage.
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event TextInputEvent(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The text field is a fixed array; the copy is cut to fit and stays terminated.
    SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
    return event;
}

SDL_Event ClickEvent(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event WindowEvent(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

struct EventCase {
    std::string name;
    SDL_Event event;
    std::optional<InputEvent> expected;
};

// This and the next three helpers build the expected input. They fill in just what belongs to
// their kind and leave the rest at its defaults, which ExpectSame compares as well, so a stray
// value in an unrelated field is noticed.
InputEvent Key(Kind kind, UINT vk)
{
    InputEvent event;
    event.kind = kind;
    event.virtualKey = vk;
    return event;
}

InputEvent Text(std::u16string text)
{
    InputEvent event;
    event.kind = Kind::Text;
    event.text = std::move(text);
    return event;
}

InputEvent Tap(Kind kind, LONG x, LONG y)
{
    InputEvent event;
    event.kind = kind;
    event.point = POINT{x, y};
    return event;
}

InputEvent Close()
{
    InputEvent event;
    event.kind = Kind::Close;
    return event;
}

void ExpectSame(const std::optional<InputEvent>& actual, const std::optional<InputEvent>& expected)
{
    // A mismatch here returns at once, so the optionals are not read below when one of them is
    // empty. If both are empty, the event was rightly ignored and there is nothing more to
    // compare.
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!actual)
        return;
    // The kinds are compared as integers so that a failure prints readable values.
    EXPECT_EQ(int(actual->kind), int(expected->kind));
    EXPECT_EQ(actual->virtualKey, expected->virtualKey);
    EXPECT_EQ(actual->text, expected->text);
    EXPECT_EQ(actual->point.x, expected->point.x);
    EXPECT_EQ(actual->point.y, expected->point.y);
}

class SdlEventTranslation : public ::testing::TestWithParam<EventCase> {};

// A 240x320 screen shown at scale 2 with its corner at (10, 4) of the window.
TEST_P(SdlEventTranslation, BecomesInputOfTheDevice)
{
    const WindowGeometry geometry{240, 320, 2, 10, 4};
    ExpectSame(TranslateEvent(GetParam().event, geometry), GetParam().expected);
}

// Clicks lose the corner and are then divided by the scale, rounding down: 51,65 becomes 41 / 2 =
// 20 and 61 / 2 = 30. A press outside the screen is dropped, but a release is moved to the nearest
// edge, so a tap begun inside still ends: 2,904 becomes column 0 and, as 900 / 2 = 450 is too far
// down, row 319.
INSTANTIATE_TEST_SUITE_P(Display, SdlEventTranslation,
    ::testing::Values(EventCase{"KeyDown", KeyboardEvent(SDL_KEYDOWN, SDLK_F1), Key(Kind::KeyDown, VK_F1)},
        EventCase{"KeyUp", KeyboardEvent(SDL_KEYUP, SDLK_BACKSPACE), Key(Kind::KeyUp, VK_ESCAPE)},
        EventCase{"UnmappedKeyIgnored", KeyboardEvent(SDL_KEYDOWN, SDLK_q), std::nullopt},
        EventCase{"TypedDigitsAndSigns", TextInputEvent("5*#"), Text(u"5*#")},
        EventCase{"TypedTextDecoded", TextInputEvent("\xC3\xA9\xE2\x82\xAC"), Text(u"\u00E9\u20AC")},
        EventCase{"ClickUnscaled", ClickEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10 + 41, 4 + 61),
            Tap(Kind::TapDown, 20, 30)},
        EventCase{"ClickBottomRightPixel", ClickEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10 + 479, 4 + 639),
            Tap(Kind::TapDown, 239, 319)},
        EventCase{"ReleaseUnscaled", ClickEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10 + 100, 4 + 200),
            Tap(Kind::TapUp, 50, 100)},
        EventCase{"ClickLeftOfScreenIgnored", ClickEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 9, 100), std::nullopt},
        EventCase{"ClickBelowScreenIgnored", ClickEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 4 + 640),
            std::nullopt},
        EventCase{"ReleaseOutsideLandsOnEdge", ClickEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 4 + 900),
            Tap(Kind::TapUp, 0, 319)},
        EventCase{"RightButtonIgnored", ClickEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100), std::nullopt},
        EventCase{"WindowClosed", WindowEvent(SDL_WINDOWEVENT_CLOSE), Close()},
        EventCase{"WindowMovedIgnored", WindowEvent(SDL_WINDOWEVENT_MOVED), std::nullopt}),
    test::NameOfCase());

TEST(SdlBackend, WindowShowsEachFrameMagnifiedWithSharpPixels)
{
    auto backend = SdlBackend::Open(Offscreen(24, 32, 3));
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(backend->Name(), "sdl");

    const auto first = Pattern(24, 32, 0x102030);
    backend->Present(first);
    // Present hands the frame to another thread, so the test waits until the first one is shown.
    ASSERT_TRUE(backend->WaitForFrame(1, kBound));
    auto window = backend->ReadWindow(kBound);
    ASSERT_TRUE(window);
    EXPECT_EQ(FirstMismatch(*window, first, 3), "");

    // A later frame of another size (the process moved to another device)
    // resizes the window.
    const auto second = Pattern(20, 16, 0x405060);
    backend->Present(second);
    window = backend->ReadWindow(kBound);
    ASSERT_TRUE(window);
    EXPECT_EQ(FirstMismatch(*window, second, 3), "");
    EXPECT_EQ(backend->FramesShown(), backend->FramesPresented());
}

TEST(SdlBackend, EventsOnTheWindowReachTheInputHandler)
{
    // Declared before the backend so that it is destroyed after it, when no more events can
    // arrive.
    InputLog log;
    auto backend = SdlBackend::Open(Offscreen(24, 32, 3));
    ASSERT_NE(backend, nullptr);
    // Pushed as the host would queue them; the window's thread takes them.
    SDL_Event events[] = {KeyboardEvent(SDL_KEYDOWN, SDLK_F2), TextInputEvent("7"),
        ClickEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 8, 11), WindowEvent(SDL_WINDOWEVENT_CLOSE)};
    // SDL returns 1 for a queued event, 0 for a filtered one and a negative number on failure.
    for (auto& event : events)
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();

    const auto received = log.WaitFor(4);
    ASSERT_EQ(received.size(), 4u);
    ExpectSame(received[0], Key(Kind::KeyDown, VK_F2));
    ExpectSame(received[1], Text(u"7"));
    // The frame fills the window here, so no corner is taken off: 8 / 3 = 2 and 11 / 3 = 3.
    ExpectSame(received[2], Tap(Kind::TapDown, 2, 3));
    ExpectSame(received[3], Close());
}

TEST(SdlBackend, RefusesWhatItCannotShow)
{
    std::string error;
    EXPECT_EQ(SdlBackend::Open(Offscreen(24, 32, 0), &error), nullptr);
    EXPECT_NE(error, "");

    auto unknown = Offscreen(24, 32, 2);
    unknown.videoDriver = "no-such-driver";
    error.clear();
    EXPECT_EQ(SdlBackend::Open(unknown, &error), nullptr);
    EXPECT_NE(error, "");

    // This window stays open until the test ends, which is what makes the next Open fail although
    // its options are the same.
    auto backend = SdlBackend::Open(Offscreen(24, 32, 2));
    ASSERT_NE(backend, nullptr) << "a failed start must leave SDL free for the next window";
    error.clear();
    EXPECT_EQ(SdlBackend::Open(Offscreen(24, 32, 2), &error), nullptr) << "one window per process";
    EXPECT_NE(error, "");
}

class ConfiguredScreen : public ::testing::Test {
protected:
    // The window the configuration opened closes with the test.
    ~ConfiguredScreen() override { SetBackend(nullptr); }

    test::TempDevice device;
};

TEST_F(ConfiguredScreen, SdlBackendShowsTheFramebufferAtTheConfiguredScale)
{
    // Set before the first Present, because that is when the window is opened and the driver
    // chosen.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    device::SetConfig("display.backend", "sdl");
    device::SetConfig("display.scale", "3");
    gdi::Surface& screen = ScreenSurface();
    const RECT client = Layout().client;
    // Ten red pixels in column 5, written straight into the framebuffer, give the client area
    // something to recognise in the window.
    for (LONG y = client.top; y < client.top + 10; ++y)
        screen.pixels[std::size_t(y) * screen.width + 5] = 0xFF0000;
    Present(FrameContent::Windows);
    // The cast gives null when the screen stayed headless, and the name is then printed.
    auto* backend = dynamic_cast<SdlBackend*>(&CurrentBackend());
    ASSERT_NE(backend, nullptr) << CurrentBackend().Name();
    EXPECT_EQ(backend->Scale(), 3);
    const auto window = backend->ReadWindow(kBound);
    ASSERT_TRUE(window);
    // Nothing is drawn after Present, so the live surface still equals the frame that was sent.
    EXPECT_EQ(FirstMismatch(*window, screen, 3), "");
}

TEST_F(ConfiguredScreen, SdlFallsBackToHeadlessWithOneNoteWhenNoWindowOpens)
{
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    device::SetConfig("display.backend", "sdl");
    ::testing::internal::CaptureStderr();
    Present(FrameContent::Windows);
    Present(FrameContent::Windows);
    EXPECT_STREQ(CurrentBackend().Name(), "headless");
    const std::string note = ::testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix.
    EXPECT_EQ(note.rfind("nimbrel: no sdl window", 0), 0u) << note;
    // One line break for two frames means that the failed opening was reported once.
    EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 1) << note;
}

TEST_F(ConfiguredScreen, SdlWithoutADesktopStaysHeadless)
{
    // SDL itself would open its invisible offscreen window here.
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv x11("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    device::SetConfig("display.backend", "sdl");
    ::testing::internal::CaptureStderr();
    Present(FrameContent::Windows);
    EXPECT_STREQ(CurrentBackend().Name(), "headless");
    const std::string note = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(note.find("DISPLAY"), std::string::npos) << note;
}

TEST_F(ConfiguredScreen, AnotherDeviceChoosesAgainAndClosesTheWindow)
{
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    device::SetConfig("display.backend", "sdl");
    Present(FrameContent::Windows);
    ASSERT_STREQ(CurrentBackend().Name(), "sdl");

    test::TempDevice headlessDevice;
    // No frame is presented on the new device; asking for the backend is enough to choose again.
    EXPECT_STREQ(CurrentBackend().Name(), "headless");
    // A process can hold one SDL window, so a successful Open proves that the earlier one is gone.
    // The new window closes at the end of this statement.
    EXPECT_NE(SdlBackend::Open(Offscreen(24, 32, 2)), nullptr) << "the first device's window is still open";
}

TEST_F(ConfiguredScreen, HeadlessIsTheDefault)
{
    // A window could open with this driver, so staying headless must come from the default setting
    // and not from a failed attempt.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    Present(FrameContent::Windows);
    EXPECT_STREQ(CurrentBackend().Name(), "headless");
}

}  // namespace
}  // namespace nimbrel::display
