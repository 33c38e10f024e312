// Notifications delivered to windows: a window notification posts to its
// window with the new value and the user data, for a write in this process
// and for the daemon's time state after a clock set in another; an
// application notification posts to the window found by class and title, or
// starts its program and posts once the program's window is up.
#include <gtest/gtest.h>

#include <optional>

#include "windows.h"
#include "regext.h"
#include "snapi.h"

#include "DaemonProcess.h"
#include "NotifyTesting.h"

namespace nimbrel::test {
namespace {

constexpr UINT MissedCallMessage = 1026;
constexpr UINT TimeChangedMessage = 1029;
constexpr UINT_PTR BoundTimer = 77;

// A hidden top-level window of this thread.
class TestWindow {
public:
    explicit TestWindow(const char16_t* title)
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = ClassName;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, ClassName, title, WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    ~TestWindow() { DestroyWindow(window_); }

    HWND Get() const { return window_; }

    // The next message of that kind, waiting at most the bound.
    std::optional<MSG> WaitFor(UINT kind)
    {
        SetTimer(window_, BoundTimer, 30000, nullptr);
        MSG message{};
        std::optional<MSG> found;
        while (!found && GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.message == kind)
                found = message;
            else if (message.message == WM_TIMER && message.wParam == BoundTimer)
                break;
            else
                DispatchMessageW(&message);
        }
        KillTimer(window_, BoundTimer);
        return found;
    }

    // The messages of that kind already queued.
    std::vector<MSG> Queued(UINT kind)
    {
        std::vector<MSG> messages;
        MSG message{};
        while (PeekMessageW(&message, window_, kind, kind, PM_REMOVE))
            messages.push_back(message);
        return messages;
    }

    static constexpr const char16_t* ClassName = u"NotifyTestWindow";

private:
    HWND window_ = nullptr;
};

void WriteCount(DWORD count)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(SN_PHONEMISSEDCALLS_ROOT, SN_PHONEMISSEDCALLS_PATH, 0, nullptr, 0, KEY_ALL_ACCESS,
                  nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, SN_PHONEMISSEDCALLS_VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), 4),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

NOTIFICATIONCONDITION AboveZero()
{
    NOTIFICATIONCONDITION condition{};
    condition.ctComparisonType = REG_CT_GREATER;
    condition.dwMask = 0xFFFFFFFF;
    condition.TargetValue.dw = 0;
    return condition;
}

class WindowDeliveryTest : public testing::Test {
protected:
    TempDevice device_;
};

TEST_F(WindowDeliveryTest, AWindowNotificationPostsEachChangeThatMeetsItsCondition)
{
    TestWindow window(u"Counts");
    auto condition = AboveZero();
    HREGNOTIFY notify = nullptr;
    ASSERT_EQ(RegistryNotifyWindow(SN_PHONEMISSEDCALLS_ROOT, SN_PHONEMISSEDCALLS_PATH, SN_PHONEMISSEDCALLS_VALUE,
                  window.Get(), TimeChangedMessage, 33, &condition, &notify),
        S_OK);
    for (const DWORD count : {0u, 1u, 1u, 0u, 5u})
        WriteCount(count);
    const auto posted = window.Queued(TimeChangedMessage);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].hwnd, window.Get());
    EXPECT_EQ(posted[0].wParam, 1u);
    EXPECT_EQ(posted[0].lParam, 33);
    EXPECT_EQ(posted[1].wParam, 5u);

    ASSERT_EQ(RegistryCloseNotification(notify), S_OK);
    WriteCount(7);
    EXPECT_TRUE(window.Queued(TimeChangedMessage).empty());
}

TEST_F(WindowDeliveryTest, TheDaemonsTimeStateAfterAClockSetReachesTheWindow)
{
    DaemonProcess daemon;
    ASSERT_TRUE(daemon.WaitForLine("daemon: running")) << daemon.Lines();
    TestWindow window(u"Scheduled");
    HREGNOTIFY notify = nullptr;
    ASSERT_EQ(RegistryNotifyWindow(SN_TIME_ROOT, SN_TIME_PATH, SN_TIME_VALUE, window.Get(), TimeChangedMessage, 0,
                  nullptr, &notify),
        S_OK);
    std::string output;
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "set", "2031-05-04 10:00:00"}, &output), 0);
    const auto message = window.WaitFor(TimeChangedMessage);
    ASSERT_TRUE(message.has_value());
    // The time state is binary: wParam 0, lParam the user data.
    EXPECT_EQ(message->wParam, 0u);
    EXPECT_EQ(message->lParam, 0);
    EXPECT_EQ(RegistryCloseNotification(notify), S_OK);
    EXPECT_EQ(daemon.Stop(), 0);
}

TEST_F(WindowDeliveryTest, AnAppNotificationPostsToTheWindowFoundByClassAndTitle)
{
    TestWindow window(u"Notify Test");
    auto condition = AboveZero();
    ASSERT_EQ(RegistryNotifyApp(SN_PHONEMISSEDCALLS_ROOT, SN_PHONEMISSEDCALLS_PATH, SN_PHONEMISSEDCALLS_VALUE,
                  u"Probe.Running", QuotedProbePath().c_str(), TestWindow::ClassName, u"Notify Test",
                  MissedCallMessage, 0, &condition),
        S_OK);
    WriteCount(3);
    const auto posted = window.Queued(MissedCallMessage);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].wParam, 3u);
    EXPECT_EQ(posted[0].lParam, 0);

    // A missed call played by another process reaches this window too.
    std::string output;
    ASSERT_EQ(RunProgram("nimbrel-device", {"call", "missed", "--from", "+15550100199"}, &output), 0);
    const auto message = window.WaitFor(MissedCallMessage);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->wParam, 4u);

    // The window was there: no program was started.
    ASSERT_TRUE(WaitForChildrenToEnd());
    EXPECT_TRUE(ProbeStarts(device_.FileSystem()).empty());
}

TEST_F(WindowDeliveryTest, AnAppNotificationWithoutItsWindowStartsTheProgramAndPostsToIt)
{
    auto condition = AboveZero();
    ASSERT_EQ(RegistryNotifyApp(SN_PHONEMISSEDCALLS_ROOT, SN_PHONEMISSEDCALLS_PATH, SN_PHONEMISSEDCALLS_VALUE,
                  u"Probe.Window", QuotedProbePath().c_str(), u"NotifyProbeWindow", u"Notify Probe", MissedCallMessage,
                  0, &condition),
        S_OK);
    WriteCount(2);
    ASSERT_TRUE(WaitForProbeStarts(device_.FileSystem(), 1));
    EXPECT_EQ(ProbeStarts(device_.FileSystem()), std::vector<std::u16string>{u"Probe.Window 1026 2"});
}

}  // namespace
}  // namespace nimbrel::test
