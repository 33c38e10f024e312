// Structures whose first member is their size: the platform checks it
// against its own, and refuses any other value without touching anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "aygshell.h"
#include "shellapi.h"
#include "windows.h"

#include "ScriptedWindow.h"
#include "device/Requests.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Calls shell functions with wrong values in the structure's size member, then with the right one.
// Each case carries a small function that fills in its structure and makes the call; the test body
// chooses the sizes and watches the result, the last error and the device's request list. A
// separate test follows one activation record through activation and deactivation, to see that it
// remembers the focused control.
struct SizeCase {
    std::string name;
    DWORD size;       // of the structure on this build
    DWORD deviceSize; // of the structure on the 32-bit device
    // Calls the function with the size; true when it worked.
    std::function<bool(DWORD size, HWND window)> call;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.name;
}

class StructureSizeTest : public ::testing::TestWithParam<SizeCase> {
protected:
    void TearDown() override { DestroyThreadWindows(); }

    TempDevice device_;
    WindowScript script_;  // outlives the windows, which TearDown destroys
};

TEST_P(StructureSizeTest, OnlyTheStructuresOwnSizeIsAccepted)
{
    // The script is handed to the window by address, so it has to stay alive as long as the window
    // does.
    const SizeCase& c = GetParam();
    const HWND window = CreateScripted(&script_);
    for (DWORD wrong : {DWORD(0), c.size - 1, c.size + 1, c.deviceSize}) {
        // On a build where pointers are as small as the device's, deviceSize equals the right size
        // and must not be tried as a wrong one.
        if (wrong == c.size)
            continue;
        // Cleared each time, so an error left by the previous size can't pass for this one's.
        SetLastError(0);
        EXPECT_FALSE(c.call(wrong, window)) << "size " << wrong;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << "size " << wrong;
    }
    // Read before the accepted call, so it speaks for the refused ones alone.
    EXPECT_TRUE(device::ListRequests().empty());
    EXPECT_TRUE(c.call(c.size, window));
}

bool CreateBar(DWORD size, HWND window)
{
    // An empty bar needs no menu resource, which leaves the size as the thing under test.
    SHMENUBARINFO info{};
    info.cbSize = size;
    info.hwndParent = window;
    info.dwFlags = SHCMBF_EMPTYBAR;
    const BOOL made = SHCreateMenuBar(&info);
    // Holds for refused sizes too: a call that fails must leave hwndMB null.
    EXPECT_EQ(made != FALSE, info.hwndMB != nullptr);
    return made;
}

bool Execute(DWORD size, HWND)
{
    SHELLEXECUTEINFO info{};
    info.cbSize = size;
    info.lpFile = u"http://example.com/";
    return ShellExecuteEx(&info);
}

bool Activate(DWORD size, HWND window)
{
    SHACTIVATEINFO info{};
    info.cbSize = size;
    // The record is new and zeroed apart from its size.
    return SHHandleWMActivate(window, WA_ACTIVE, 0, &info, 0);
}

bool SettingChange(DWORD size, HWND window)
{
    SHACTIVATEINFO info{};
    info.cbSize = size;
    return SHHandleWMSettingChange(window, 0, 0, &info);
}

// The literal numbers are the sizes with 4-byte pointers and handles. SHACTIVATEINFO appears twice
// because two functions check it.
INSTANTIATE_TEST_SUITE_P(Shell, StructureSizeTest,
    ::testing::Values(SizeCase{"SHMENUBARINFO", sizeof(SHMENUBARINFO), 36, CreateBar},
        SizeCase{"SHELLEXECUTEINFO", sizeof(SHELLEXECUTEINFO), 60, Execute},
        SizeCase{"SHACTIVATEINFO_activate", sizeof(SHACTIVATEINFO), 12, Activate},
        SizeCase{"SHACTIVATEINFO_setting_change", sizeof(SHACTIVATEINFO), 12, SettingChange}),
    NameOfCase());

TEST(ActivationRecord, KeepsTheControlThatHadTheFocus)
{
    TempDevice device;
    WindowScript script;
    const HWND window = CreateScripted(&script);
    const HWND control = CreateScripted(&script, WS_CHILD | WS_VISIBLE, window, 651);
    // The focus has to be on the child before the window is deactivated, since that is the control
    // the record should name.
    SetFocus(control);
    SHACTIVATEINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(SHHandleWMActivate(window, WA_ACTIVE, 0, &info, 0));
    EXPECT_EQ(info.fActive, 1u);
    // The same record goes through both calls: activation sets fActive, deactivation clears it and
    // stores the focused control.
    ASSERT_TRUE(SHHandleWMActivate(window, WA_INACTIVE, 0, &info, 0));
    EXPECT_EQ(info.fActive, 0u);
    EXPECT_EQ(info.hwndLastFocus, control);
    EXPECT_EQ(info.fSipUp, 0u) << "the phone has no input panel";
    // The windows must go while script still exists.
    DestroyThreadWindows();
}

}  // namespace
}  // namespace nimbrel::test
