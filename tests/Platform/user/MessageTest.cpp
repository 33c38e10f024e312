/*
 * Checks the thread message queue through the Win32 calls: posting and peeking, key translation,
 * timers, and sends between threads, including a receiver that ends or does not answer. Windows in
 * the fixture tests mostly take their behaviour from handlers kept in a script store, where
 * nullopt means the handler gives no answer of its own. Tests with a worker thread hand window
 * handles over through promises or a blocking send, and read the worker's plain, non-atomic
 * results after join. A window belongs to the thread that made it, so a worker either destroys its
 * own window or leaves it to the end of its thread.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "windows.h"

#include "ScriptedWindow.h"
#include "user/WindowClass.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

class MessageTest : public ::testing::Test {
protected:
    // Runs before the members below are destroyed, so the handlers and the log still exist while
    // the windows go away.
    void TearDown() override { DestroyThreadWindows(); }

    // Runs the thread's message loop until WM_QUIT; returns its code.
    static WPARAM RunLoop()
    {
        MSG message;
        // GetMessageW returns 0 for WM_QUIT, and that message's wParam is the code given to
        // PostQuitMessage.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return message.wParam;
    }

    TempDevice device_;
    MessageLog log_;
    // Built with the address of log_. Members are destroyed in reverse order, so log_ must stay
    // declared above it to outlive it.
    ScriptStore Script{&log_};
};

TEST_F(MessageTest, QuitComesAfterWhatIsAlreadyPostedAndKeepsTheLastCode)
{
    // The main window's WM_DESTROY posts quit with 18; a WM_CLOSE posted
    // before PostQuitMessage(0) is still handled, so the loop ends with 18.
    WindowScript& script = Script(true, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                            // Reached from the WM_CLOSE handled inside the loop: the handler
                            // returns nullopt for it, and the window is then destroyed. By then
                            // quit is already pending with 0, and this call replaces that code.
                            if (message == WM_DESTROY)
                                PostQuitMessage(18);
                            return std::nullopt;
                        });
    const HWND main = CreateScripted(&script, WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(PostMessageW(main, WM_CLOSE, 0, 0));
    // Quit is a pending state rather than a queue entry, so the WM_CLOSE posted above is still
    // retrieved first.
    PostQuitMessage(0);
    EXPECT_EQ(RunLoop(), WPARAM(18));
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(log_.Of({WM_CLOSE, WM_DESTROY}).size(), 2u);

    // The flag is taken once.
    MSG message;
    // A quit state left set by the loop would show up here as a second WM_QUIT.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, PeekHonoursRemovalAndFilters)
{
    WindowScript& script = Script(true, nullptr);
    // Neither window is visible, so no WM_PAINT can mix with the posted messages counted below.
    const HWND window = CreateScripted(&script, WS_POPUP);
    const HWND child = CreateScripted(&script, WS_CHILD, window, 1);
    PostMessageW(window, WM_USER + 1, 1, 0);
    PostMessageW(child, WM_USER + 2, 2, 0);
    PostMessageW(nullptr, WM_APP, 3, 0);
    MSG message;
    // Equal bounds let exactly one message number through, so the older WM_USER + 1 is passed
    // over. PM_NOREMOVE leaves the child's message queued, and a later peek in this test needs it.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_EQ(message.hwnd, child);
    // The handle -1 selects messages whose window is null, which is why the one posted last comes
    // out first.
    ASSERT_TRUE(PeekMessageW(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, UINT(WM_APP));  // thread messages only
    ASSERT_TRUE(PeekMessageW(&message, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, UINT(WM_USER + 1));
    ASSERT_TRUE(PeekMessageW(&message, window, 0, 0, PM_REMOVE));  // the child's, too
    EXPECT_EQ(message.message, UINT(WM_USER + 2));
    // All three posts have been taken by now. The earlier PM_NOREMOVE peek must not have left a
    // second copy.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    // The window's thread is the current one, so the message lands in this thread's own queue.
    EXPECT_TRUE(PostThreadMessageW(GetWindowThreadProcessId(window, nullptr), WM_APP + 1, 0, 0));
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, UINT(WM_APP + 1));
    EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, WM_APP, 0, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_THREAD_ID));
}

// One key and the character it should give. The name serves as the label of the case.
struct KeyCase {
    std::string name;
    UINT key;
    char16_t character;  // 0: none
};

class TranslateTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TranslateTest, KeyDownMakesItsCharacter)
{
    // The message has no window, and its lParam of 1 is a repeat count of one.
    MSG down{nullptr, WM_KEYDOWN, GetParam().key, 1, 0, {}};
    // The result is true for the arrow and softkey cases as well: it tells that a key message was
    // handled, not that a character was made.
    EXPECT_TRUE(TranslateMessage(&down));
    MSG next;
    // The WM_CHAR inherits the null window of the key message, so it is looked for among the
    // thread messages. Peeking instead of waiting keeps the cases without a character from
    // blocking.
    const bool any = PeekMessageW(&next, reinterpret_cast<HWND>(-1), WM_CHAR, WM_CHAR, PM_REMOVE);
    if (!GetParam().character) {
        EXPECT_FALSE(any);
        return;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(next.wParam, WPARAM(GetParam().character));
}

// A digit's key code equals its character, while the letter key 'A' gives a lower-case 'a' because
// no shift key is down.
INSTANTIATE_TEST_SUITE_P(User, TranslateTest,
    ::testing::Values(KeyCase{"digit", '5', u'5'}, KeyCase{"star", VK_TSTAR, u'*'}, KeyCase{"pound", VK_TPOUND, u'#'},
        KeyCase{"letter", 'A', u'a'}, KeyCase{"action", VK_RETURN, u'\r'}, KeyCase{"arrow", VK_UP, 0},
        KeyCase{"softkey", VK_F1, 0}),
    NameOfCase());

int timerProcCalls = 0;
// Called from DispatchMessageW on the test's own thread, so the plain counter needs no lock. Tests
// set the counter to 0 before relying on it.
void CALLBACK CountingTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    ++timerProcCalls;
}

TEST_F(MessageTest, TimersFireUntilKilled)
{
    WindowScript& script = Script(true, nullptr);
    const HWND window = CreateScripted(&script, WS_POPUP);
    ASSERT_EQ(SetTimer(window, 1124, 10, nullptr), UINT_PTR(1124));
    MSG message;
    // Blocks until the 10 ms timer is due. No procedure was given, so the timer arrives as an
    // ordinary WM_TIMER with its id in wParam.
    ASSERT_GT(GetMessageW(&message, nullptr, 0, 0), 0);
    EXPECT_EQ(message.message, UINT(WM_TIMER));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.wParam, WPARAM(1124));
    EXPECT_TRUE(KillTimer(window, 1124));
    // The first call removed the timer, so the same id is no longer found.
    EXPECT_FALSE(KillTimer(window, 1124));

    // A thread timer with a procedure gets an id of its own.
    timerProcCalls = 0;
    // Without a window the id argument is ignored, so the returned value is the only way to kill
    // this timer.
    const UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimerProc);
    ASSERT_NE(id, 0u);
    // The counter is tested before each wait, so the loop ends right after the dispatch that ran
    // the procedure.
    while (timerProcCalls == 0 && GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    EXPECT_TRUE(KillTimer(nullptr, id));

    // A posted WM_TIMER naming a procedure that no timer has calls nothing.
    timerProcCalls = 0;
    // The lParam of WM_TIMER carries the procedure's address. The timer that used this one was
    // killed above, so dispatching must not trust the address alone.
    PostMessageW(window, WM_TIMER, 5, reinterpret_cast<LPARAM>(&CountingTimerProc));
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageW(&message);
    EXPECT_EQ(timerProcCalls, 0);
}

// Traced with the value 4: the main window's handler sends 4 * 10 = 40 to the worker's window,
// which answers 40 + 1 = 41. The main handler returns 41, and that becomes the worker's answer.
TEST_F(MessageTest, SendAcrossThreadsIsServedWhileBothWait)
{
    // The worker sends to the main thread's window; its handler sends back
    // to the worker's window, which the worker serves while it waits.
    HWND workerWindow = nullptr;
    WindowScript& workerScript = Script(false, [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                  if (message == WM_USER)
                                      return static_cast<LRESULT>(wParam + 1);
                                  return std::nullopt;
                              });
    DWORD handlerThread = 0;
    WindowScript& mainScript = Script(false, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                                if (message != WM_USER + 1)
                                    return std::nullopt;
                                // Stores the id of the thread owning workerWindow, not of the
                                // thread running this handler. A nonzero value shows that the
                                // window was alive during the nested send. Reading workerWindow is
                                // in order because the worker sets it before its send.
                                handlerThread = GetWindowThreadProcessId(workerWindow, nullptr);
                                return SendMessageW(workerWindow, WM_USER, wParam * 10, 0);
                            });
    const HWND mainWindow = CreateScripted(&mainScript, WS_POPUP);
    LRESULT answer = 0;
    std::thread worker([&] {
        workerWindow = CreateScripted(&workerScript, WS_POPUP);
        answer = SendMessageW(mainWindow, WM_USER + 1, 4, 0);
        // Ends the main loop. Sent messages are served inside GetMessageW without being returned
        // from it, so the loop needs a posted one to see.
        PostMessageW(mainWindow, WM_APP, 0, 0);
        DestroyWindow(workerWindow);
    });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_APP)
        DispatchMessageW(&message);
    worker.join();
    EXPECT_EQ(answer, 41);
    EXPECT_NE(handlerThread, 0u);
}

// The worker pumps messages for its window while the main thread shows it, tries to destroy it and
// finally ends the worker's loop.
TEST_F(MessageTest, WindowsOfOtherThreadsAreChangedOnTheirThread)
{
    std::promise<HWND> made;
    std::atomic<DWORD> showThread{0};
    WindowScript& script = Script(false, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                            // Runs on whichever thread handles the message, so the stored id tells
                            // where the change was made.
                            if (message == WM_SHOWWINDOW)
                                showThread = static_cast<DWORD>(::gettid());
                            return std::nullopt;
                        });
    std::atomic<DWORD> workerId{0};
    std::thread worker([&] {
        // Set before the promise, so the main thread sees the id once it has the handle.
        workerId = static_cast<DWORD>(::gettid());
        made.set_value(CreateScripted(&script, WS_POPUP));
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
    });
    const HWND window = made.get_future().get();
    // FALSE reports that the window was hidden before, not a failure. The call returns after
    // WM_SHOWWINDOW was handled, so showThread can be compared at once.
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(showThread.load(), workerId.load());
    // Only the thread that created a window may destroy it.
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(PostThreadMessageW(workerId, WM_QUIT, 0, 0));
    worker.join();
    EXPECT_FALSE(IsWindow(window));  // its thread ended
}

// What the procedures of the two classes below were given after their
// thread had ended, by window.
std::vector<std::pair<HWND, UINT>> lastMessages;

// Keeps WM_NCDESTROY alone, the last message a window receives. The list has no lock: the worker's
// end writes it and the test reads it after join.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY)
        lastMessages.emplace_back(window, message);
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(MessageTest, MarkedClassesReleaseTheWindowsLeftWhenTheirThreadEnds)
{
    lastMessages.clear();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = u"ReleasedAtThreadEnd";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    // Both classes share the procedure and differ in name only, so any difference at thread end
    // comes from the mark set below.
    windowClass.lpszClassName = u"ForgottenAtThreadEnd";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    ASSERT_TRUE(user::ReleaseAtThreadEnd(u"releasedatthreadend")) << "names compare without letter case";
    EXPECT_FALSE(user::ReleaseAtThreadEnd(u"NoSuchClass"));

    HWND released = nullptr;
    HWND forgotten = nullptr;
    // Leaves without destroying either window, so the end of the thread has to deal with them.
    std::thread worker([&] {
        released = CreateWindowExW(0, u"ReleasedAtThreadEnd", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
            nullptr, nullptr);
        forgotten = CreateWindowExW(0, u"ForgottenAtThreadEnd", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
            nullptr, nullptr);
    });
    worker.join();
    EXPECT_NE(released, nullptr);
    EXPECT_FALSE(IsWindow(released));
    EXPECT_FALSE(IsWindow(forgotten));
    // Both handles are dead, but only the marked class's procedure was called.
    EXPECT_EQ(lastMessages, (std::vector<std::pair<HWND, UINT>>{{released, WM_NCDESTROY}}));
    // Class names outlast the test, and registering them again in a repeated run would fail.
    UnregisterClassW(u"ReleasedAtThreadEnd", nullptr);
    UnregisterClassW(u"ForgottenAtThreadEnd", nullptr);
}

// The worker must not end before the main thread is inside its send. Its notification is served
// only there, and handling it sets release, which lets the worker finish with WM_USER unanswered.
TEST_F(MessageTest, SenderIsReleasedWhenTheReceivingThreadEnds)
{
    std::promise<HWND> made;
    std::promise<void> release;
    WindowScript& mainScript = Script(false, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                if (message == WM_USER + 9)
                                    release.set_value();
                                return std::nullopt;
                            });
    const HWND mainWindow = CreateScripted(&mainScript, WS_POPUP);
    WindowScript& workerScript = Script(false, nullptr);
    std::thread worker([&] {
        made.set_value(CreateScripted(&workerScript, WS_POPUP));
        // Served by the main thread only while it waits for its send below.
        SendNotifyMessageW(mainWindow, WM_USER + 9, 0, 0);
        release.get_future().wait();
    });
    const HWND workerWindow = made.get_future().get();
    // Clears any older code, so the error checked below stems from this send.
    SetLastError(0);
    EXPECT_EQ(SendMessageW(workerWindow, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    worker.join();
}

// The worker blocks on a future, not in a message call, so the send cannot be served within its 20
// ms.
TEST_F(MessageTest, SendTimeoutGivesUpOnABusyThread)
{
    std::promise<HWND> made;
    std::promise<void> release;
    bool served = false;
    WindowScript& workerScript = Script(false, [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                  if (message == WM_USER)
                                      served = true;
                                  return std::nullopt;
                              });
    std::thread worker([&] {
        const HWND window = CreateScripted(&workerScript, WS_POPUP);
        made.set_value(window);
        release.get_future().wait();
        MSG message;
        // Peeking also serves waiting sends, so a WM_USER still queued would set served here.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        DestroyWindow(window);
    });
    const HWND window = made.get_future().get();
    // The 7 is a marker: a send that times out must leave the result untouched.
    DWORD_PTR result = 7;
    EXPECT_EQ(SendMessageTimeoutW(window, WM_USER, 0, 0, SMTO_NORMAL, 20, &result), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TIMEOUT));
    EXPECT_EQ(result, DWORD_PTR(7));
    release.set_value();
    worker.join();
    EXPECT_FALSE(served);  // taken back, not delivered late
}

}  // namespace
}  // namespace nimbrel::test
