/*
 * These tests inject key events and check which window receives which message once they are taken
 * from the queue. Injection by itself delivers nothing to a window of the test's thread: Pump has
 * to take the messages, and focus, key state and hot keys take effect at that point. The scripts
 * of the fixture write into its log, and Keys reduces that log to the key and hot key messages.
 * One test gives a worker thread its own window, log and message loop to show that the foreground
 * window decides which thread gets the keys.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "windows.h"

#include "ScriptedWindow.h"
#include "support/TempDevice.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

class KeyTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyThreadWindows(); }

    // Handles everything that is queued and returns when the queue is empty, without waiting.
    // TranslateMessage is what adds a WM_CHAR for a key that has a character.
    static void Pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // The key messages that reached windows, as (window, message, key).
    std::vector<std::tuple<HWND, UINT, WPARAM>> Keys() const
    {
        std::vector<std::tuple<HWND, UINT, WPARAM>> keys;
        for (const auto& entry : log_.Entries()) {
            // The range takes in both ends and covers WM_CHAR as well as key down and up.
            // WM_HOTKEY lies outside it and is asked for separately.
            if ((entry.message >= WM_KEYFIRST && entry.message <= WM_KEYLAST) || entry.message == WM_HOTKEY)
                keys.emplace_back(entry.hwnd, entry.message, entry.wParam);
        }
        return keys;
    }

    TempDevice device_;
    MessageLog log_;
    ScriptStore Script{&log_};
};

using Key = std::tuple<HWND, UINT, WPARAM>;

TEST_F(KeyTest, KeysGoToTheFocusWindowAsItIsWhenTheyAreTaken)
{
    HWND parent = nullptr;
    // Captures the parent by reference because that window is created further down. The field's
    // script must exist first, but it is not run with VK_DOWN until the keys are pumped.
    WindowScript& fieldScript = Script(true, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && wParam == VK_DOWN)
            SetFocus(parent);  // the next key goes to the parent
        return std::nullopt;
    });
    WindowScript& parentScript = Script(true, nullptr);
    parent = CreateScripted(&parentScript, WS_POPUP | WS_VISIBLE);
    const HWND field = CreateScripted(&fieldScript, WS_CHILD | WS_VISIBLE, parent, 1);
    SetFocus(field);
    log_.Clear();
    ASSERT_TRUE(user::PressKey('5'));
    // Both presses are queued while the field still has the focus. If the target were fixed at
    // injection, VK_UP would reach the field too.
    ASSERT_TRUE(user::InjectKey(VK_DOWN, true));
    ASSERT_TRUE(user::InjectKey(VK_UP, true));
    Pump();
    // The digit gives down, character and up. VK_DOWN and VK_UP have just their press here, as
    // InjectKey sends one direction at a time and the releases follow later.
    EXPECT_EQ(Keys(), (std::vector<Key>{{field, WM_KEYDOWN, '5'}, {field, WM_CHAR, u'5'}, {field, WM_KEYUP, '5'},
                          {field, WM_KEYDOWN, VK_DOWN}, {parent, WM_KEYDOWN, VK_UP}}));
    // The high bit tells whether the key is held. It is still set because only the press has been
    // taken so far, and it clears after the release is pumped.
    EXPECT_EQ(GetKeyState(VK_UP) & 0x8000, 0x8000);
    user::InjectKey(VK_DOWN, false);
    user::InjectKey(VK_UP, false);
    Pump();
    EXPECT_EQ(GetKeyState(VK_UP) & 0x8000, 0);

    log_.Clear();
    // Injected text arrives as characters alone, with no key down or up around them. It goes to
    // the parent, which has held the focus since VK_DOWN.
    ASSERT_TRUE(user::InjectText(u"hé"));
    Pump();
    EXPECT_EQ(Keys(), (std::vector<Key>{{parent, WM_CHAR, u'h'}, {parent, WM_CHAR, u'é'}}));
}

TEST_F(KeyTest, HotKeysTurnKeysIntoWmHotkey)
{
    WindowScript& script = Script(true, nullptr);
    const HWND window = CreateScripted(&script, WS_POPUP | WS_VISIBLE);
    const HWND other = CreateScripted(&script, WS_CHILD, window, 1);
    // The Back key taken over, press and release reported.
    ASSERT_TRUE(RegisterHotKey(window, 7, MOD_KEYUP, VK_TBACK));
    // A key can belong to one registration at a time, even when another window and another id ask
    // for it.
    EXPECT_FALSE(RegisterHotKey(other, 8, 0, VK_TBACK));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_HOTKEY_ALREADY_REGISTERED));
    log_.Clear();
    ASSERT_TRUE(user::PressKey(VK_ESCAPE));
    Pump();
    const auto entries = log_.Entries();
    std::vector<LPARAM> hotKeys;
    for (const auto& entry : entries) {
        if (entry.message == WM_HOTKEY && entry.wParam == 7)
            hotKeys.push_back(entry.lParam);
    }
    // The low word of lParam carries the modifiers and the high word the key. The press has 0
    // there and the release has MOD_KEYUP, which was requested at registration.
    EXPECT_EQ(hotKeys, (std::vector<LPARAM>{MAKELPARAM(0, VK_TBACK), MAKELPARAM(MOD_KEYUP, VK_TBACK)}));
    EXPECT_EQ(Keys().size(), 2u);  // nothing but the two WM_HOTKEY

    ASSERT_TRUE(UnregisterHotKey(window, 7));
    EXPECT_FALSE(UnregisterHotKey(window, 7));
    log_.Clear();
    user::PressKey(VK_ESCAPE);
    Pump();
    EXPECT_EQ(Keys().front(), (Key{window, WM_KEYDOWN, VK_ESCAPE}));

    // A destroyed window's hot keys go with it.
    ASSERT_TRUE(RegisterHotKey(other, 9, 0, VK_F3));
    DestroyWindow(other);
    // Succeeds only if destroying the other window released VK_F3; otherwise it would fail like
    // the second registration above.
    EXPECT_TRUE(RegisterHotKey(window, 10, 0, VK_F3));
}

TEST_F(KeyTest, KeyFiltersSeeKeysFirst)
{
    WindowScript& script = Script(true, nullptr);
    const HWND window = CreateScripted(&script, WS_POPUP | WS_VISIBLE);
    std::vector<UINT> filtered;
    // A filter that returns true swallows the message, so F1 is recorded here and never reaches
    // the window. F2 gets false and passes on unchanged.
    const int cookie = user::AddKeyFilter([&](const MSG& message) {
        if (message.wParam != VK_F1)
            return false;
        filtered.push_back(message.message);
        return true;
    });
    log_.Clear();
    user::PressKey(VK_F1);
    user::PressKey(VK_F2);
    Pump();
    EXPECT_EQ(filtered, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    EXPECT_EQ(Keys(), (std::vector<Key>{{window, WM_KEYDOWN, VK_F2}, {window, WM_KEYUP, VK_F2}}));
    // Removed within the test because the filter refers to the local vector. F1 then arrives as an
    // ordinary press and release.
    user::RemoveKeyFilter(cookie);
    log_.Clear();
    user::PressKey(VK_F1);
    Pump();
    EXPECT_EQ(Keys().size(), 2u);
}

TEST_F(KeyTest, KeysGoToTheThreadWhoseWindowIsInFront)
{
    WindowScript& mainScript = Script(true, nullptr);
    const HWND mine = CreateScripted(&mainScript, WS_POPUP | WS_VISIBLE);
    std::promise<void> shown;
    std::promise<std::vector<Key>> received;
    WindowScript& workerScript = Script(false, nullptr);
    std::thread worker([&] {
        MessageLog workerLog;
        // The worker's messages go to a log of its own, so the two threads do not write to the
        // same one. It is set before the window is created and taken away after the window is
        // destroyed, since the log ends with this thread function.
        workerScript.log = &workerLog;
        const HWND box = CreateScripted(&workerScript, WS_POPUP | WS_VISIBLE, mine);
        // Tells the main thread that the box exists. Injecting earlier could send the keys to the
        // window of the main thread.
        shown.set_value();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
            // The check comes after the dispatch, so VK_F4 is logged before the loop ends.
            if (message.message == WM_KEYDOWN && message.wParam == VK_F4)
                break;
        }
        std::vector<Key> keys;
        for (const auto& entry : workerLog.Entries()) {
            if (entry.message == WM_KEYDOWN)
                keys.emplace_back(entry.hwnd, entry.message, entry.wParam);
        }
        DestroyWindow(box);
        workerScript.log = nullptr;
        received.set_value(keys);
    });
    shown.get_future().wait();
    EXPECT_NE(GetForegroundWindow(), mine);
    log_.Clear();
    user::InjectKey(VK_F3, true);
    user::InjectKey(VK_F4, true);
    const auto keys = received.get_future().get();
    worker.join();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(std::get<2>(keys[0]), WPARAM(VK_F3));
    EXPECT_EQ(std::get<2>(keys[1]), WPARAM(VK_F4));
    Pump();
    EXPECT_TRUE(Keys().empty());  // none reached this thread's window
    EXPECT_EQ(GetForegroundWindow(), mine);  // back in front once the box went
}

// With no window on the thread there is no receiver, and injection reports that by returning false
// instead of queuing the key.
TEST(KeyInjection, NeedsAWindowToReceiveIt)
{
    TempDevice device;
    DestroyThreadWindows();
    EXPECT_FALSE(user::PressKey(VK_F1));
    EXPECT_FALSE(user::InjectKey(0, true));
}

}  // namespace
}  // namespace nimbrel::test
