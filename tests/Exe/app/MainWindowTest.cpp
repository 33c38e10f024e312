// The main window in this process: what its creation makes, the start
// checks of an interactive run, and the two messages it relays in every run.
#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "MessageBoxAnswerer.h"
#include "app/AppGlobals.h"
#include "app/WindowMessages.h"
#include "device/Config.h"
#include "display/Screen.h"
#include "resources/resource.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "user/Compositor.h"

namespace {

constexpr LPCWSTR SettingsKey = u"Software\\Dovrane\\Nimbrel";

// Tests call this before Create, so that the value is in the registry when the window starts. A
// failed ASSERT leaves only this helper; the calling test goes on.
void StoreSetting(LPCWSTR name, DWORD value)
{
    HKEY key = nullptr;
    // Opens the key when it exists already, so several values can be stored one after another, as
    // RelayTest does.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)), 0);
    RegCloseKey(key);
}

// With a buffer size of 0, LoadStringW copies nothing and stores a pointer to the resource's own
// characters in `text`. That memory is read-only and need not end in a zero, so the returned
// length bounds the copy. An unknown id leaves the pointer null and gives an empty string.
std::u16string LibraryString(UINT id)
{
    const WCHAR* text = nullptr;
    const int length = LoadStringW(App.ResourceLibrary, id, reinterpret_cast<LPWSTR>(&text), 0);
    return text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}

std::u16string TextOf(HWND window)
{
    // Holds 63 characters and the terminator; a longer text comes back cut.
    WCHAR text[64] = {};
    GetWindowTextW(window, text, ARRAYSIZE(text));
    return text;
}

// Writes the screen to $NIMBREL_SCREENSHOT_DIR/<name>.png when that is set.
void KeepScreenshot(const char* name)
{
    // The screen is composed on every call, even when no folder is set and no picture is written.
    nimbrel::user::ComposeScreen();
    const char* folder = std::getenv("NIMBREL_SCREENSHOT_DIR");
    if (!folder || !*folder)
        return;
    std::filesystem::create_directories(folder);
    nimbrel::display::WritePng(std::filesystem::path(folder) / (std::string(name) + ".png"));
}

// The one main window object of the process, created by each test on a
// fresh device with the program's resource library.
class MainWindowTest : public ::testing::Test {
protected:
    // Puts in place what Create and the checks use: the library for the strings and the number of
    // the registered message. A failed ASSERT here makes GoogleTest skip the test body but still
    // run TearDown.
    void SetUp() override
    {
        App.ResourceLibrary = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(App.ResourceLibrary, nullptr);
        App.ScheduledRunMessage = RegisterWindowMessageW(u"Nimbrel.ScheduledSMS");
        // The record outlives each test; these are the fields the tests set.
        App.MainWindow.Settings.AutoExit = FALSE;
        App.MainWindow.Settings.OneTimeHintShown[0] = FALSE;
    }

    // The order matters: a window class can't be unregistered while a window of it exists, so the
    // window goes first. Draining then takes what the destruction left in the queue, including a
    // WM_QUIT that the next test would otherwise read as its own. The run flags go back to false
    // because App is shared by all tests.
    void TearDown() override
    {
        // A run that closed itself has already destroyed its window.
        if (IsWindow(App.MainWindow.Window))
            DestroyWindow(App.MainWindow.Window);
        Drain();
        UnregisterClassW(MainWindow::ClassName, Instance());
        FreeLibrary(App.ResourceLibrary);
        App.ResourceLibrary = nullptr;
        App.ScheduledRunStart = false;
        App.RunHidden = false;
    }

    static HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

    // An interactive start that neither hints nor closes by itself.
    HRESULT CreateInteractive()
    {
        // Marks the start hint as shown, since its message box would otherwise wait inside Create
        // for an answer. It has to be stored before Create.
        StoreSetting(u"OneTimeMsg_264", 1);
        return App.MainWindow.Create(Instance(), SW_SHOW);
    }

    // Handles what is waiting in the queue; the quit code when the run
    // ended.
    std::optional<int> Drain()
    {
        std::optional<int> quit;
        MSG message;
        // The null window takes messages of every window of the thread and those posted to the
        // thread itself, WM_QUIT among them.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = static_cast<int>(message.wParam);
                // WM_QUIT belongs to no window, so there is nothing to dispatch. The loop goes on
                // so that the queue is empty on return.
                continue;
            }
            DispatchMessageW(&message);
        }
        return quit;
    }

    // As a member it exists before SetUp runs and is destroyed after TearDown, so the window and
    // the registry calls have their device throughout.
    nimbrel::test::TempDevice device_;
};

TEST_F(MainWindowTest, InteractiveWindowFillsTheScreenWithItsTitleAndIcon)
{
    ASSERT_EQ(CreateInteractive(), S_OK);
    const HWND window = App.MainWindow.Window;
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(TextOf(window), LibraryString(IDS_APP_TITLE));
    // Looks the window up by class and title together, as another process would to find a running
    // instance.
    EXPECT_EQ(FindWindowW(MainWindow::ClassName, LibraryString(IDS_APP_TITLE).c_str()), window);
    // The window carries a pointer to its object in its user data.
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&App.MainWindow));

    RECT rect{};
    GetWindowRect(window, &rect);
    const RECT between = nimbrel::display::Layout().client;
    EXPECT_EQ(rect.top, between.top);
    EXPECT_EQ(rect.bottom, between.bottom);
    EXPECT_EQ(rect.right - rect.left, between.right - between.left);

    WNDCLASSW windowClass{};
    ASSERT_TRUE(GetClassInfoW(Instance(), MainWindow::ClassName, &windowClass));
    // Compares the whole style, so an additional style bit fails too.
    EXPECT_EQ(windowClass.style, UINT(CS_HREDRAW | CS_VREDRAW));
    EXPECT_NE(windowClass.hIcon, nullptr) << "icon 101 of the executable";
    // No quit code: an interactive start stays open.
    EXPECT_EQ(Drain(), std::nullopt);
}

TEST_F(MainWindowTest, FirstInteractiveStartShowsTheHintOnce)
{
    // Filled from inside the hint's own loop, because Create returns only after the box is
    // answered. It stays empty when the main window is not visible at that moment.
    std::optional<RECT> mainWindowAtHint;
    nimbrel::test::MessageBoxAnswerer answerer(VK_RETURN, [&](HWND) {
        RECT rect{};
        if (GetWindowRect(App.MainWindow.Window, &rect) && IsWindowVisible(App.MainWindow.Window))
            mainWindowAtHint = rect;
        KeepScreenshot("startup-hint");
    });
    // Calls Create directly: CreateInteractive would store the flag that suppresses the hint.
    ASSERT_EQ(App.MainWindow.Create(Instance(), SW_SHOW), S_OK);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.Shown()[0].caption, LibraryString(IDS_APP_TITLE));
    EXPECT_EQ(answerer.Shown()[0].text, LibraryString(IDS_HINT_START));
    EXPECT_TRUE(mainWindowAtHint) << "the hint comes after the window is shown";
    EXPECT_TRUE(App.MainWindow.Settings.OneTimeHintShown[0]);
}

TEST_F(MainWindowTest, MissingCapabilityRefusesTheStartWithAnError)
{
    // Has to be set before Create, which makes the check. The answerer must exist by then as well,
    // to press a key on the error box.
    nimbrel::device::SetConfig("shell.capabilities", "0x200");
    nimbrel::test::MessageBoxAnswerer answerer;
    EXPECT_EQ(CreateInteractive(), E_FAIL);
    ASSERT_EQ(answerer.Shown().size(), 1u);
    EXPECT_EQ(answerer.Shown()[0].caption, LibraryString(IDS_APP_TITLE));
    EXPECT_EQ(answerer.Shown()[0].text, LibraryString(IDS_ERR_STARTUP));
    // Create fails after showing the window and leaves it there; TearDown destroys it.
    EXPECT_TRUE(IsWindowVisible(App.MainWindow.Window)) << "the window had been shown";
}

TEST_F(MainWindowTest, HiddenRunsShowNeitherHintNorCheck)
{
    // With no capabilities and the hint flag still unset, both boxes would have a reason to
    // appear. S_OK with no box shown means that the hidden run skipped both.
    nimbrel::device::SetConfig("shell.capabilities", "0");
    App.RunHidden = true;
    nimbrel::test::MessageBoxAnswerer answerer;
    ASSERT_EQ(App.MainWindow.Create(Instance(), SW_HIDE), S_OK);
    EXPECT_FALSE(IsWindowVisible(App.MainWindow.Window));
    EXPECT_TRUE(answerer.Shown().empty());
    EXPECT_EQ(Drain(), std::nullopt) << "a missed-call start waits";
}

TEST_F(MainWindowTest, ScheduledStartRunsWhileTheWindowIsMadeAndCloses)
{
    // Both flags must be set before Create, because the scheduled run takes place while the window
    // is being made.
    App.RunHidden = true;
    App.ScheduledRunStart = true;
    ASSERT_EQ(App.MainWindow.Create(Instance(), SW_HIDE), S_OK);
    EXPECT_FALSE(IsWindowVisible(App.MainWindow.Window));
    // Create itself still reports success; the end of the run shows as the quit code in the queue.
    EXPECT_EQ(Drain(), MainWindow::NormalCloseExitCode);
    EXPECT_FALSE(IsWindow(App.MainWindow.Window));
}

enum class Relayed { MissedCall, ScheduledRun };

// One start and one message. `autoExit` is the DWORD stored in the registry before the start, and
// `closes` is true in the table where the run is hidden or `autoExit` is 1.
struct RelayCase {
    std::string name;
    Relayed message;
    bool hidden;
    DWORD autoExit;
    bool closes;
};

// GoogleTest finds this through the namespace of RelayCase and prints the name of a failing case
// instead of its raw bytes.
void PrintTo(const RelayCase& c, std::ostream* out)
{
    *out << c.name;
}

class RelayTest : public MainWindowTest, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(RelayTest, ClosesAfterwardsWhenHiddenOrAutoExit)
{
    const RelayCase& c = GetParam();
    StoreSetting(u"AutoExit", c.autoExit);
    StoreSetting(u"OneTimeMsg_264", 1);
    App.RunHidden = c.hidden;
    ASSERT_EQ(App.MainWindow.Create(Instance(), c.hidden ? SW_HIDE : SW_SHOW), S_OK);
    // The start alone must not end the run, so a quit code seen later comes from the message sent
    // below.
    ASSERT_EQ(Drain(), std::nullopt);

    // The scheduled-run message gets its number at run time in SetUp, after the table of cases was
    // built. The table therefore holds an enum value, which is turned into the message here.
    const UINT message = c.message == Relayed::MissedCall ? MissedCallMessage : App.ScheduledRunMessage;
    // SendMessageW returns after the window procedure has handled the message; the Drain below
    // picks up the quit code, if there is one.
    SendMessageW(App.MainWindow.Window, message, 0, 0);
    if (c.closes) {
        EXPECT_EQ(Drain(), MainWindow::NormalCloseExitCode);
        EXPECT_FALSE(IsWindow(App.MainWindow.Window));
        return;
    }
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(IsWindow(App.MainWindow.Window));
}

// Each message is paired with a hidden run, with AutoExit and with neither. Only the last pairing
// leaves the window open.
INSTANTIATE_TEST_SUITE_P(Messages, RelayTest,
    ::testing::Values(RelayCase{"missed call in a hidden run", Relayed::MissedCall, true, 0, true},
        RelayCase{"missed call with AutoExit", Relayed::MissedCall, false, 1, true},
        RelayCase{"missed call interactive", Relayed::MissedCall, false, 0, false},
        RelayCase{"scheduled run in a hidden run", Relayed::ScheduledRun, true, 0, true},
        RelayCase{"scheduled run with AutoExit", Relayed::ScheduledRun, false, 1, true},
        RelayCase{"scheduled run interactive", Relayed::ScheduledRun, false, 0, false}),
    nimbrel::test::NameOfCase());

}  // namespace
