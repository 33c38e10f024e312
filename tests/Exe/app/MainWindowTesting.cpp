/*
 * Creates and clears away the program's main window for each test, and reads and writes the
 * registry values that the program shares with the tests. A test stores its settings first, then
 * starts the window with CreateInteractive or CreateHidden, acts on it, and calls Drain to let the
 * waiting messages run. The stored values can then be read back and compared with the record in
 * App. App outlives the tests, so SetUp and TearDown put back the fields that a test may have
 * changed.
 */
#include "MainWindowTesting.h"

#include <cstdlib>
#include <filesystem>

#include "app/AppGlobals.h"
#include "display/Screen.h"
#include "kernel/Unicode.h"
#include "resources/resource.h"
#include "user/Compositor.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

// Creates the key when it is missing; the caller closes the handle. EXPECT is used because ASSERT
// can't stand in a function that returns a value.
HKEY OpenSettings()
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr),
        0);
    return key;
}

}  // namespace

void StoreDword(LPCWSTR name, DWORD value)
{
    const HKEY key = OpenSettings();
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)), 0);
    RegCloseKey(key);
}

void StoreString(LPCWSTR name, LPCWSTR value)
{
    const HKEY key = OpenSettings();
    // The size is in bytes and includes the terminator: u"5550111" has 7 characters, so (7 + 1) *
    // 2 = 16 bytes.
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(WCHAR));
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes), 0);
    RegCloseKey(key);
}

std::optional<DWORD> StoredDword(LPCWSTR name)
{
    HKEY key = nullptr;
    // Opens without creating, so that looking for a value does not change the registry. A missing
    // key counts as a missing value.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKeyPath, 0, KEY_READ, &key) != 0)
        return std::nullopt;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value longer than four bytes fails the query for lack of room; a shorter entry of another
    // type is caught by the type check.
    if (result != 0 || type != REG_DWORD)
        return std::nullopt;
    return value;
}

std::optional<std::u16string> StoredString(LPCWSTR name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKeyPath, 0, KEY_READ, &key) != 0)
        return std::nullopt;
    DWORD type = 0;
    // Takes up to 300 characters with the terminator; a longer value fails the query and reads as
    // missing. The zero fill ends a shorter text that was stored without its terminator.
    WCHAR text[300] = {};
    DWORD size = sizeof(text);
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (result != 0 || type != REG_SZ)
        return std::nullopt;
    // An empty stored text comes back as u"", which tests can tell from the nullopt of a missing
    // value.
    return std::u16string(text);
}

std::u16string LibraryString(UINT id)
{
    const WCHAR* text = nullptr;
    // Size 0 makes LoadStringW hand out a pointer into the resource instead of a copy. The
    // characters need not end in a zero, so the length is used below.
    const int length = LoadStringW(App.ResourceLibrary, id, reinterpret_cast<LPWSTR>(&text), 0);
    return text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}

std::vector<device::Request> RequestsOf(const std::string& kind)
{
    std::vector<device::Request> found;
    // Matching requests are moved out, in the order in which they were listed.
    for (auto& request : device::ListRequests()) {
        if (request.kind == kind)
            found.push_back(std::move(request));
    }
    return found;
}

void KeepScreenshot(const char* name)
{
    user::ComposeScreen();
    const char* folder = std::getenv("NIMBREL_SCREENSHOT_DIR");
    if (!folder || !*folder)
        return;
    std::filesystem::create_directories(folder);
    display::WritePng(std::filesystem::path(folder) / (std::string(name) + ".png"));
}

void MainWindowTesting::SetUp()
{
    App.ResourceLibrary = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(App.ResourceLibrary, nullptr);
    App.ScheduledRunMessage = RegisterWindowMessageW(u"Nimbrel.ScheduledSMS");
    // The record outlives each test: what a load does not reset is reset here.
    App.MainWindow.Settings.AutoExit = FALSE;
    // Without this, a number loaded by one test would still be in the record of a next test that
    // stores none.
    App.MainWindow.Settings.MyNumber.reset();
    App.MainWindow.Settings.OneTimeHintShown[0] = FALSE;
}

void MainWindowTesting::TearDown()
{
    // The window has to be gone before its class can be unregistered, and the queue is emptied so
    // that no WM_QUIT reaches the next test.
    if (IsWindow(App.MainWindow.Window))
        DestroyWindow(App.MainWindow.Window);
    Drain();
    UnregisterClassW(u"NimbrelClass", GetModuleHandleW(nullptr));
    FreeLibrary(App.ResourceLibrary);
    App.ResourceLibrary = nullptr;
    App.RunHidden = false;
    App.ScheduledRunStart = false;
}

HRESULT MainWindowTesting::CreateInteractive()
{
    StoreDword(u"OneTimeMsg_264", 1);
    const HRESULT result = App.MainWindow.Create(GetModuleHandleW(nullptr), SW_SHOW);
    // Settles the new window before the test acts on it. A quit code found here is dropped.
    Drain();
    return result;
}

// Leaves the queue alone, so the test's own Drain still finds the quit code of a run that ended.
HRESULT MainWindowTesting::CreateHidden()
{
    App.RunHidden = true;
    return App.MainWindow.Create(GetModuleHandleW(nullptr), SW_HIDE);
}

std::optional<int> MainWindowTesting::Drain()
{
    std::optional<int> quit;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = static_cast<int>(message.wParam);
            continue;
        }
        // Makes character messages out of key presses; without it, typed keys would not reach a
        // text field as characters.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Brings the screen up to date after the messages have changed the windows.
    user::ComposeScreen();
    return quit;
}

HWND MainWindowTesting::List() const
{
    return GetDlgItem(App.MainWindow.Window, IDC_LIST);
}

void MainWindowTesting::Activate(int position)
{
    App.MainWindow.FeatureList.SelectItem(position);
    // A key press goes to the window with the focus, so the list needs it before Return is
    // pressed.
    SetFocus(List());
    user::PressKey(VK_RETURN);
}

}  // namespace nimbrel::test
