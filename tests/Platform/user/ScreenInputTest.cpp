/*
 * Hands display input events to DeliverInput and checks which window messages reach the scripted
 * windows. A test creates its windows, sets focus or foreground where that matters, clears the
 * log, delivers events, pumps the thread's queue and compares the logged input in order. The
 * window procedure writes to the log, so results are read after the pump has dispatched the
 * messages. The last test starts one step earlier, with an event in SDL's own queue, and reads the
 * resulting message straight from the message loop.
 */
#include <SDL.h>

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "windows.h"

#include "ScriptedWindow.h"
#include "display/Input.h"
#include "display/Screen.h"
#include "display/SdlBackend.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

using Kind = display::InputEvent::Kind;
using Message = std::tuple<HWND, UINT, WPARAM, LPARAM>;

display::InputEvent Key(Kind kind, UINT vk)
{
    display::InputEvent event;
    event.kind = kind;
    event.virtualKey = vk;
    return event;
}

display::InputEvent Typed(std::u16string text)
{
    display::InputEvent event;
    event.kind = Kind::Text;
    event.text = std::move(text);
    return event;
}

display::InputEvent Tap(Kind kind, LONG x, LONG y)
{
    display::InputEvent event;
    event.kind = kind;
    event.point = POINT{x, y};
    return event;
}

display::InputEvent Closed()
{
    display::InputEvent event;
    event.kind = Kind::Close;
    return event;
}

class ScreenInput : public ::testing::Test {
protected:
    void TearDown() override { DestroyThreadWindows(); }

    // Empties the queue without blocking and returns once PeekMessageW finds nothing. Dispatching
    // is what runs the window procedures and so fills the log.
    static void Pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // The input messages that reached the windows, in order.
    std::vector<Message> Input() const
    {
        std::vector<Message> input;
        for (const auto& entry : log_.Entries()) {
            // The key range also takes in WM_CHAR, so typed text passes the filter. Focus,
            // activation and paint messages are left out, which lets the tests compare whole
            // sequences exactly.
            const bool key = entry.message >= WM_KEYFIRST && entry.message <= WM_KEYLAST;
            const bool button = entry.message == WM_LBUTTONDOWN || entry.message == WM_LBUTTONUP;
            if (key || button || entry.message == WM_CLOSE)
                input.emplace_back(entry.hwnd, entry.message, entry.wParam, entry.lParam);
        }
        return input;
    }

    TempDevice device_;
    MessageLog log_;
    // Takes the address of log_, which is therefore declared before it. TearDown destroys the
    // windows while both members still exist.
    ScriptStore Script{&log_};
};

TEST_F(ScreenInput, KeysAndTextReachTheFocusWindow)
{
    const HWND window = CreateScripted(&Script(true, nullptr));
    SetFocus(window);
    log_.Clear();
    for (const auto& event : {Key(Kind::KeyDown, VK_F1), Key(Kind::KeyUp, VK_F1), Typed(u"5#")})
        ASSERT_TRUE(display::DeliverInput(event)) << "the user area installs the handler";
    Pump();
    // The lParam packs the repeat count 1 in the low word and 0x70, here equal to VK_F1, in bits
    // 16 to 23. The release also sets bits 30 and 31, giving 0xC0700001. Typed text arrives as one
    // WM_CHAR per character.
    EXPECT_EQ(Input(), (std::vector<Message>{{window, WM_KEYDOWN, VK_F1, 0x00700001},
                           {window, WM_KEYUP, VK_F1, LPARAM(0xC0700001)}, {window, WM_CHAR, u'5', 1},
                           {window, WM_CHAR, u'#', 1}}));
}

TEST_F(ScreenInput, TapsLandOnTheWindowUnderThemInItsClientCoordinates)
{
    // The dialog covers the client area of the screen from y = 30; its field
    // sits at (10, 20) inside it, its disabled button at (10, 100).
    const HWND dialog = CreateScripted(&Script(true, nullptr), WS_POPUP | WS_VISIBLE, nullptr, 0, RECT{0, 30, 240, 290});
    const HWND field = CreateScripted(&Script(true, nullptr), WS_CHILD | WS_VISIBLE, dialog, 1, RECT{10, 20, 110, 70});
    const HWND button = CreateScripted(&Script(true, nullptr), WS_CHILD | WS_VISIBLE, dialog, 2, RECT{10, 100, 110, 130});
    EnableWindow(button, FALSE);
    log_.Clear();
    // Screen (15, 60) less the dialog's origin (0, 30) and the field's (10, 20) gives (5, 10) in
    // the field.
    display::DeliverInput(Tap(Kind::TapDown, 15, 60));
    // The release goes to the window under it, not to the field that got the press: (200, 200)
    // becomes (200, 170) in the dialog.
    display::DeliverInput(Tap(Kind::TapUp, 200, 200));
    display::DeliverInput(Tap(Kind::TapDown, 5, 5));     // the caption bar: no window
    display::DeliverInput(Tap(Kind::TapDown, 20, 140));  // the disabled button
    Pump();
    // The tap on the disabled button leaves no entry: it does not fall through to the dialog
    // behind it either.
    EXPECT_EQ(Input(), (std::vector<Message>{{field, WM_LBUTTONDOWN, 0x0001, MAKELPARAM(5, 10)},
                           {dialog, WM_LBUTTONUP, 0, MAKELPARAM(200, 170)}}));
}

TEST_F(ScreenInput, TapsOnTheSoftKeyBarPressTheKeyOfTheirHalf)
{
    const HWND window = CreateScripted(&Script(true, nullptr));
    SetFocus(window);
    log_.Clear();
    const RECT bar = display::Layout().softKeys;
    const LONG y = (bar.top + bar.bottom) / 2;
    display::DeliverInput(Tap(Kind::TapDown, bar.left + 5, y));
    display::DeliverInput(Tap(Kind::TapUp, bar.left + 5, y));
    // A tap that starts on the right key and slides off releases that key.
    display::DeliverInput(Tap(Kind::TapDown, bar.right - 5, y));
    // This point lies inside the window's client area, yet no WM_LBUTTONUP is expected: the
    // release belongs to the key pressed on the bar.
    display::DeliverInput(Tap(Kind::TapUp, 10, 100));
    Pump();
    const auto input = Input();
    // Guards the indexing below, and also proves that the taps produced no mouse messages besides
    // the four key messages.
    ASSERT_EQ(input.size(), 4u);
    const std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_KEYDOWN, VK_TSOFT1}, {WM_KEYUP, VK_TSOFT1}, {WM_KEYDOWN, VK_TSOFT2}, {WM_KEYUP, VK_TSOFT2}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::get<0>(input[i]), window) << i;
        EXPECT_EQ(std::get<1>(input[i]), expected[i].first) << i;
        EXPECT_EQ(std::get<2>(input[i]), expected[i].second) << i;
    }
}

TEST_F(ScreenInput, ClosingTheWindowAsksTheMainWindowToClose)
{
    const HWND main = CreateScripted(&Script(true, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CLOSE)
            return 0;  // the program decides; the test keeps its window
        return std::nullopt;
    }));
    // The dialog is owned by main and is made the foreground window, so the test can tell the main
    // window from the one in front.
    const HWND dialog = CreateScripted(&Script(true, nullptr), WS_POPUP | WS_VISIBLE, main);
    SetForegroundWindow(dialog);
    log_.Clear();
    display::DeliverInput(Closed());
    Pump();
    EXPECT_EQ(Input(), (std::vector<Message>{{main, WM_CLOSE, 0, 0}}));
}

// The whole way: a key pressed on the sdl window becomes a key message.
TEST_F(ScreenInput, KeyOnTheSdlWindowBecomesAKeyMessage)
{
    display::SdlOptions options;
    options.width = 24;
    options.height = 32;
    options.videoDriver = "offscreen";
    auto backend = display::SdlBackend::Open(options);
    ASSERT_NE(backend, nullptr);
    const HWND window = CreateScripted(&Script(true, nullptr));
    SetFocus(window);
    log_.Clear();

    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    // SDL_Event is a union whose members all begin with the type, so this writes the same value
    // again.
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_RETURN;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    // Waits for the key, bounded by a timer.
    const UINT_PTR bound = SetTimer(window, 1, 10000, nullptr);
    // GetMessageW blocks, so a WM_TIMER after ten seconds ends the loop when no key arrives. The
    // message that ends it is not dispatched and stays in this variable for the checks below.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) && message.message != WM_KEYDOWN && message.message != WM_TIMER)
        DispatchMessageW(&message);
    KillTimer(window, bound);
    EXPECT_EQ(message.message, UINT(WM_KEYDOWN));
    EXPECT_EQ(message.wParam, WPARAM(VK_RETURN));
}

}  // namespace
}  // namespace nimbrel::test
