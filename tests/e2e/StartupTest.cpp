// Start-up of the real program on a temporary device: the run modes of the
// command line, the single instance and the hand-over of a scheduled run,
// the quiet ends and the normal close.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "windows.h"

#include "ProgramProcess.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

constexpr LPCWSTR SettingsKey = u"Software\\Dovrane\\Nimbrel";
constexpr LPCWSTR MainClass = u"NimbrelClass";
constexpr UINT MissedCallMessage = WM_USER + 2;
constexpr int NormalClose = 18;

void StoreSetting(LPCWSTR name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)), 0);
    RegCloseKey(key);
}

bool SettingsWritten()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    const bool written = RegQueryValueExW(key, u"ARWarn", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

// String 200 of the resource library beside the test.
std::u16string AppTitle()
{
    const HMODULE resources = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!resources)
        return {};
    const WCHAR* text = nullptr;
    const int length = LoadStringW(resources, 200, reinterpret_cast<LPWSTR>(&text), 0);
    std::u16string title = text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
    FreeLibrary(resources);
    return title;
}

class StartupTest : public ::testing::Test {
protected:
    // The start hint of a first interactive run would wait for an answer.
    void SetUp() override { StoreSetting(u"OneTimeMsg_264", 1); }

    std::filesystem::path Program() const { return BinDirectory() / "Nimbrel"; }

    TempDevice device_;
};

// How a run that starts alone ends.
enum class Ending { ClosesItself, CloseMessage, MissedCall };

struct AloneCase {
    std::string name;
    std::vector<std::string> arguments;  // joined with blanks into the command line
    bool visible;
    Ending ending;
};

void PrintTo(const AloneCase& c, std::ostream* out)
{
    *out << c.name;
}

class StartAlone : public StartupTest, public ::testing::WithParamInterface<AloneCase> {};

TEST_P(StartAlone, RunsInItsModeAndClosesWith18)
{
    const AloneCase& c = GetParam();
    ProgramProcess program(Program(), c.arguments);
    if (c.ending != Ending::ClosesItself) {
        auto window = WaitForWindow(program.Pid(), MainClass);
        ASSERT_TRUE(window) << "no main window";
        // Served from the message loop, so start-up is over and the window
        // listed as it stays.
        SendMessageW(window->hwnd, WM_NULL, 0, 0);
        window = WaitForWindow(program.Pid(), MainClass);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->visible, c.visible);
        // Found the way the missed-call notification finds it.
        EXPECT_EQ(FindWindowW(MainClass, AppTitle().c_str()), window->hwnd);
        ASSERT_TRUE(program.Running()) << "it waits for what ends it";
        if (c.ending == Ending::MissedCall)
            SendMessageW(window->hwnd, MissedCallMessage, 0, 0);
        else
            PostMessageW(window->hwnd, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(program.WaitForExit(), NormalClose);
    // Hidden runs never write the settings back.
    EXPECT_EQ(SettingsWritten(), c.visible);
}

INSTANTIATE_TEST_SUITE_P(Modes, StartAlone,
    ::testing::Values(AloneCase{"no command line is interactive", {}, true, Ending::CloseMessage},
        AloneCase{"a scheduled run is hidden and closes itself", {"AppRunAtTime"}, false, Ending::ClosesItself},
        AloneCase{"a missed call waits hidden for message 1026", {"Notify", "Nimbrel.MissedCalls"}, false,
            Ending::MissedCall},
        AloneCase{"a blank before AppRunAtTime is interactive", {" AppRunAtTime"}, true, Ending::CloseMessage},
        AloneCase{"AppRunAtTime in other letters is interactive", {"apprunattime"}, true, Ending::CloseMessage}),
    NameOfCase());

TEST_F(StartupTest, WithoutTheResourceLibraryEndsWith0AndShowsNothing)
{
    const auto folder = device_.Path() / "programs";
    std::filesystem::create_directories(folder);
    for (const char* file : {"Nimbrel", "libnimbrel-platform.so", "aygshell.so"})
        std::filesystem::copy_file(BinDirectory() / file, folder / file);
    ProgramProcess program(folder / "Nimbrel", {});
    EXPECT_EQ(program.WaitForExit(), 0);
    EXPECT_FALSE(SettingsWritten());
}

TEST_F(StartupTest, MissingCapabilityShowsTheErrorAndEndsWith0OnceAnswered)
{
    ASSERT_EQ(RunProgram("nimbrel-device", {"config", "set", "shell.capabilities", "0x200"}), 0);
    ProgramProcess program(Program(), {});
    const std::u16string title = AppTitle();
    const auto box = WaitForWindow(program.Pid(), [&](const ProcessWindow& window) {
        return window.className != MainClass && window.title == title && window.visible;
    });
    ASSERT_TRUE(box) << "no message box";
    const auto main = WaitForWindow(program.Pid(), MainClass);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->visible) << "shown before the check";
    ASSERT_TRUE(program.Running()) << "waits for the answer";
    PostMessageW(box->hwnd, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.WaitForExit(), 0);
    EXPECT_FALSE(SettingsWritten()) << "the window was never closed";
}

TEST_F(StartupTest, ScheduledStartHandsTheRunToTheRunningInstance)
{
    // The running instance's scheduled run closes it afterwards.
    StoreSetting(u"AutoExit", 1);
    ProgramProcess running(Program(), {});
    ASSERT_TRUE(WaitForWindow(running.Pid(), MainClass));
    ProgramProcess scheduled(Program(), {"AppRunAtTime"});
    EXPECT_EQ(scheduled.WaitForExit(), 0);
    EXPECT_EQ(running.WaitForExit(), NormalClose);
}

// An earlier instance played by the test itself: it holds the instance lock
// and a main window of the program's class, and records what the starting
// program sends it.
class EarlierInstance {
public:
    EarlierInstance()
    {
        current_ = this;
        scheduledRunMessage_ = RegisterWindowMessageW(u"Nimbrel.ScheduledSMS");
        using FindInstance = HRESULT(WINAPI*)(LPCWSTR, DWORD, HANDLE*, HWND*, BOOL*);
        const HMODULE shell = LoadLibraryW(u"aygshell");
        const auto find = shell ? reinterpret_cast<FindInstance>(
                                      reinterpret_cast<void (*)()>(GetProcAddressW(shell, MAKEINTRESOURCEW(209))))
                                : nullptr;
        HWND window = nullptr;
        BOOL found = TRUE;
        if (!find || FAILED(find(MainClass, 0, &lock_, &window, &found)) || found)
            return;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.lpszClassName = MainClass;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, MainClass, AppTitle().c_str(), WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    }
    ~EarlierInstance()
    {
        DestroyWindow(window_);
        UnregisterClassW(MainClass, nullptr);
        CloseHandle(lock_);
        current_ = nullptr;
    }
    EarlierInstance(const EarlierInstance&) = delete;
    EarlierInstance& operator=(const EarlierInstance&) = delete;

    bool Ready() const { return window_ != nullptr; }

    // Runs while a scheduled-run message is being handled.
    std::function<void()> OnScheduledRun;
    int scheduledRuns = 0;
    bool parametersZero = true;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (current_ && message == current_->scheduledRunMessage_) {
            ++current_->scheduledRuns;
            current_->parametersZero = current_->parametersZero && wParam == 0 && lParam == 0;
            if (current_->OnScheduledRun)
                current_->OnScheduledRun();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static inline EarlierInstance* current_ = nullptr;
    UINT scheduledRunMessage_ = 0;
    HANDLE lock_ = nullptr;
    HWND window_ = nullptr;
};

struct SecondStartCase {
    std::string name;
    std::vector<std::string> arguments;
    bool handsOverTheRun;
};

void PrintTo(const SecondStartCase& c, std::ostream* out)
{
    *out << c.name;
}

class SecondStart : public StartupTest, public ::testing::WithParamInterface<SecondStartCase> {};

TEST_P(SecondStart, EndsWith0AndSendsOnlyAScheduledRun)
{
    const SecondStartCase& c = GetParam();
    EarlierInstance earlier;
    ASSERT_TRUE(earlier.Ready());
    std::optional<ProgramProcess> program;
    bool senderWaited = false;
    // A sender that only posted would end meanwhile; one that sends cannot
    // end before this returns. (A poster slower than the bound to end would
    // go unnoticed, but a sender never fails here.)
    earlier.OnScheduledRun = [&] { senderWaited = !program->WaitForExit(std::chrono::seconds(1)); };
    program.emplace(Program(), c.arguments);
    // The sender cannot end before its send is served here.
    EXPECT_EQ(ServeUntilExit(*program), 0);
    EXPECT_EQ(earlier.scheduledRuns, c.handsOverTheRun ? 1 : 0);
    EXPECT_TRUE(earlier.parametersZero);
    EXPECT_EQ(senderWaited, c.handsOverTheRun) << "the sender waits for the whole run";
    EXPECT_FALSE(SettingsWritten());
}

INSTANTIATE_TEST_SUITE_P(Modes, SecondStart,
    ::testing::Values(SecondStartCase{"interactive", {}, false},
        SecondStartCase{"missed call", {"Nimbrel.MissedCalls"}, false},
        SecondStartCase{"scheduled run", {"AppRunAtTime"}, true},
        SecondStartCase{"a blank before AppRunAtTime", {" AppRunAtTime"}, false}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
