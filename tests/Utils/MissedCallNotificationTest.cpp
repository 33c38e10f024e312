// The missed-call notification: the registration the platform keeps, its
// replacement under the same name, the windows it refuses without touching
// what was registered before, and its removal.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "regext.h"

#include "UtilsTesting.h"
#include "kernel/Unicode.h"
#include "notify/RegistrationStore.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

constexpr LPCWSTR NotificationName = u"Nimbrel.MissedCalls";
constexpr UINT MissedCallMessage = 1026;

// A class name can be registered only once per process, so the static initialiser does it on the
// first call and later windows reuse it. The result is not checked here; a failed registration
// would show up as a null window.
LPCWSTR MainWindowClass()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = u"NimbrelClass";
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    return u"NimbrelClass";
}

HWND MainWindow(LPCWSTR title)
{
    return CreateWindowExW(0, MainWindowClass(), title, WS_POPUP, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
}

// Builds the expected program from the host's own link to the running executable, so the
// comparison does not depend on the platform's path functions.
std::u16string QuotedProgramPath()
{
    return u"\"" + kernel::FromUtf8(std::filesystem::read_symlink("/proc/self/exe").string()) + u"\"";
}

class MissedCallNotificationTest : public testing::Test {
protected:
    // The window may already be gone when a test ends, hence the check. This runs before the
    // members are destroyed, so the window goes while the device still exists.
    void TearDown() override
    {
        if (IsWindow(window_))
            DestroyWindow(window_);
    }

    // Declared before the window, so the device is set up by the time the window is created.
    TempDevice device_;
    HWND window_ = MainWindow(u"Nimbrel");
};

TEST_F(MissedCallNotificationTest, RegistersTheProgramAndItsWindowOnTheMissedCallCount)
{
    ASSERT_EQ(Utils().RegisterMissedCallNotification(NotificationName, window_, MissedCallMessage), S_OK);
    const auto registrations = notify::ListRegistrations();
    ASSERT_EQ(registrations.size(), 1u);
    const auto& registration = registrations[0];
    EXPECT_EQ(registration.kind, notify::NotificationKind::App);
    EXPECT_EQ(registration.name, NotificationName);
    EXPECT_EQ(registration.watched.root, registry::Root::CurrentUser);
    EXPECT_EQ(registration.watched.keyPath, u"System\\State\\Phone");
    EXPECT_EQ(registration.watched.valueName, u"Missed Call Count");
    EXPECT_EQ(registration.program, QuotedProgramPath());
    EXPECT_EQ(registration.className, u"NimbrelClass");
    EXPECT_EQ(registration.windowName, u"Nimbrel");
    EXPECT_EQ(registration.message, MissedCallMessage);
    EXPECT_EQ(registration.flags, 0u);
    // The condition must exist before it is dereferenced below. Together the checks describe "the
    // whole DWORD is greater than 0": a count going to 1 meets it, a count going back to 0 does
    // not.
    ASSERT_TRUE(registration.condition.has_value());
    EXPECT_EQ(registration.condition->Comparison(), REG_CT_GREATER);
    EXPECT_EQ(registration.condition->Mask(), 0xFFFFFFFFu);
    EXPECT_FALSE(registration.condition->Text().has_value());
    EXPECT_EQ(registration.condition->Dword(), 0u);
}

TEST_F(MissedCallNotificationTest, ReplacesAnEarlierRegistrationOfTheName)
{
    ASSERT_EQ(Utils().RegisterMissedCallNotification(NotificationName, window_, MissedCallMessage), S_OK);
    SetWindowTextW(window_, u"Nimbrel 2");
    // The name differs only in case, so a single remaining registration shows that names are
    // matched without regard to case. The new title and message 1030 (1026 + 4) show that the
    // second call's values replaced the first's instead of being dropped.
    ASSERT_EQ(Utils().RegisterMissedCallNotification(u"nimbrel.missedcalls", window_, MissedCallMessage + 4), S_OK);
    const auto registrations = notify::ListRegistrations();
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].windowName, u"Nimbrel 2");
    EXPECT_EQ(registrations[0].message, MissedCallMessage + 4);
}

// Each case makes its window when the test runs, not when the suite is instantiated. It receives
// the fixture's window so that a case can alter that one instead of creating another.
struct RefusedWindowCase {
    std::string name;
    std::function<HWND(HWND mainWindow)> window;
};

class RefusedWindowTest : public MissedCallNotificationTest, public testing::WithParamInterface<RefusedWindowCase> {};

// Registers a good window first, then tries the refused one under the same name with message 1027.
// Finding the title "Nimbrel" and message 1026 afterwards proves that the refusal came before
// anything was removed or overwritten.
TEST_P(RefusedWindowTest, FailsAndKeepsTheEarlierRegistration)
{
    ASSERT_EQ(Utils().RegisterMissedCallNotification(NotificationName, window_, MissedCallMessage), S_OK);
    HWND window = GetParam().window(window_);
    EXPECT_EQ(Utils().RegisterMissedCallNotification(NotificationName, window, MissedCallMessage + 1), E_FAIL);
    const auto registrations = notify::ListRegistrations();
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].windowName, u"Nimbrel");
    EXPECT_EQ(registrations[0].message, MissedCallMessage);
    // The handle can be null, already destroyed or the fixture's own window. Only an extra window
    // that still exists is destroyed here; the fixture's is left to TearDown.
    if (IsWindow(window) && window != window_)
        DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Windows, RefusedWindowTest,
    testing::Values(RefusedWindowCase{"without title", [](HWND) { return MainWindow(u""); }},
        RefusedWindowCase{"gone",
            [](HWND) {
                // Destroyed before it is handed back, so the call gets a handle that was once
                // valid, unlike the null of the next case.
                HWND window = MainWindow(u"Nimbrel");
                DestroyWindow(window);
                return window;
            }},
        RefusedWindowCase{"none", [](HWND) { return HWND(nullptr); }},
        // A title the registration would cut short names a window that does
        // not exist.
        RefusedWindowCase{"with a title of 80 characters",
            [](HWND) { return MainWindow(std::u16string(80, u'N').c_str()); }},
        RefusedWindowCase{"the main window after losing its title",
            [](HWND main) {
                // The window itself stays valid and only its title is emptied. The earlier
                // registration must still hold "Nimbrel", the title read when it was made.
                SetWindowTextW(main, u"");
                return main;
            }}),
    NameOfCase());

TEST_F(MissedCallNotificationTest, TakesATitleOf79Characters)
{
    // The longest title accepted: 79 characters and the terminator make 80. One character more is
    // the refused case above, so the two tests fix the limit from both sides.
    const std::u16string title(79, u'N');
    SetWindowTextW(window_, title.c_str());
    ASSERT_EQ(Utils().RegisterMissedCallNotification(NotificationName, window_, MissedCallMessage), S_OK);
    const auto registrations = notify::ListRegistrations();
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].windowName, title);
}

// Two names registered for the same window and message show that removal goes by name alone.
// Removing the same name again reports ERROR_NOT_FOUND instead of success.
TEST_F(MissedCallNotificationTest, UnregisterRemovesOnlyTheNamedRegistration)
{
    ASSERT_EQ(Utils().RegisterMissedCallNotification(NotificationName, window_, MissedCallMessage), S_OK);
    ASSERT_EQ(Utils().RegisterMissedCallNotification(u"Other.MissedCalls", window_, MissedCallMessage), S_OK);
    EXPECT_EQ(Utils().UnregisterMissedCallNotification(NotificationName), S_OK);
    const auto registrations = notify::ListRegistrations();
    ASSERT_EQ(registrations.size(), 1u);
    EXPECT_EQ(registrations[0].name, u"Other.MissedCalls");
    EXPECT_EQ(Utils().UnregisterMissedCallNotification(NotificationName), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
}

}  // namespace
}  // namespace nimbrel::test
