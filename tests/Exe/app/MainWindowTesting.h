// What the tests of the main window, its features and its dialogs share: the
// program's one main window object, created on a fresh device with the
// program's resource library in an interactive or hidden run, and the
// device's view of what the program did (registry values, requests to the
// platform's composer and browser).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Requests.h"
#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::test {

constexpr LPCWSTR SettingsKeyPath = u"Software\\Dovrane\\Nimbrel";

void StoreDword(LPCWSTR name, DWORD value);
void StoreString(LPCWSTR name, LPCWSTR value);
// The stored DWORD or text; nothing when the value is missing or of another
// type.
std::optional<DWORD> StoredDword(LPCWSTR name);
std::optional<std::u16string> StoredString(LPCWSTR name);

// String `id` of the resource library.
std::u16string LibraryString(UINT id);

// The requests of one kind ("compose", "browse") made so far.
std::vector<device::Request> RequestsOf(const std::string& kind);

// Writes the screen to $NIMBREL_SCREENSHOT_DIR/<name>.png when that is set.
void KeepScreenshot(const char* name);

class MainWindowTesting : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An interactive start that shows no hint; the window is in front with
    // the feature list.
    HRESULT CreateInteractive();
    HRESULT CreateHidden();

    // Handles what is waiting in the queue (a modal dialog runs inside);
    // the quit code when the run ended.
    std::optional<int> Drain();

    HWND List() const;
    // Selects the feature and presses the Action key on it.
    void Activate(int position);

    TempDevice device_;
};

}  // namespace nimbrel::test
