// The shared set-up of full-screen dialogs: the screen-filling size, the
// menu bar (made again, missing, taking over the Back key) and label fonts.
#include "app/framework/DialogSetup.h"

#include <gtest/gtest.h>

#include <vector>

#include "ListTestWindow.h"
#include "display/Screen.h"
#include "resources/resource.h"
#include "support/TempDevice.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

// Tests the dialog set-up helpers on a real top-level window whose procedure records the hot keys
// it receives. The fixture loads the resource library that supplies the menus, registers the
// window class and creates the owner, then undoes this in reverse. The recorded keys sit in a
// variable shared by all tests, because the window procedure has no access to the fixture. They
// must therefore be cleared before each measurement.
constexpr LPCWSTR OwnerClass = u"MenuBarTestOwner";

// The hot keys the owner received, as lParam values.
std::vector<LPARAM> hotKeys;

// Only listens: each message, WM_HOTKEY included, still goes on to the default handling.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HOTKEY)
        hotKeys.push_back(lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

class DialogSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hotKeys.clear();
        resources_ = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(resources_, nullptr);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = OwnerClass;
        RegisterClassW(&windowClass);
        owner_ = CreateWindowExW(0, OwnerClass, u"Owner", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
            CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
        SetForegroundWindow(owner_);
    }

    void TearDown() override
    {
        // The window goes first, since a class cannot be unregistered while a window of it exists.
        DestroyWindow(owner_);
        UnregisterClassW(OwnerClass, nullptr);
        FreeLibrary(resources_);
    }

    TempDevice device_;
    HMODULE resources_ = nullptr;
    HWND owner_ = nullptr;
};

TEST_F(DialogSetupTest, MakeFullScreenFillsTheScreenBetweenTheBars)
{
    EXPECT_EQ(MakeFullScreen(owner_), S_OK);
    RECT rect{};
    GetWindowRect(owner_, &rect);
    // Compared with the current screen layout instead of fixed numbers, so the test does not
    // depend on the screen's size.
    const RECT between = display::Layout().client;
    EXPECT_EQ(rect.top, between.top);
    EXPECT_EQ(rect.bottom, between.bottom);
    EXPECT_EQ(rect.left, between.left);
    EXPECT_EQ(rect.right, between.right);
}

TEST_F(DialogSetupTest, AMenuBarMadeAgainReplacesTheFirst)
{
    HWND bar = nullptr;
    ASSERT_EQ(CreateMenuBar(owner_, resources_, IDR_MENUBAR_MAIN, &bar, false), S_OK);
    // Copied because bar is both input and output: the next call destroys the bar it finds there
    // and overwrites the handle.
    const HWND first = bar;
    ASSERT_TRUE(IsWindow(first));
    EXPECT_EQ(GetWindow(first, GW_OWNER), owner_);

    ASSERT_EQ(CreateMenuBar(owner_, resources_, IDR_MENUBAR_OKCANCEL, &bar, false), S_OK);
    EXPECT_FALSE(IsWindow(first)) << "the first bar was destroyed";
    EXPECT_TRUE(IsWindow(bar));
    EXPECT_NE(bar, first);
    Settle();
    const auto labels = display::SoftKeyBarTexts();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, u"OK");
    EXPECT_EQ(labels[1].text, u"Cancel");

    // A menu the library does not have: the bar held so far goes all the same.
    const HWND second = bar;
    // On failure the output is set to null, so the caller is not left with the handle of a bar
    // that has been destroyed.
    EXPECT_EQ(CreateMenuBar(owner_, resources_, 499, &bar, false), E_FAIL);
    EXPECT_EQ(bar, nullptr);
    EXPECT_FALSE(IsWindow(second));

    EXPECT_EQ(CreateMenuBar(owner_, resources_, IDR_MENUBAR_MAIN, nullptr, false), E_INVALIDARG);
}

// The round without takeover is the control: the same key press must then give the owner no Back
// hot key, which ties the hot key to the flag.
TEST_F(DialogSetupTest, TakingOverTheBackKeyHandsItToTheOwnerAsAHotKey)
{
    for (const bool takeOver : {false, true}) {
        hotKeys.clear();
        HWND bar = nullptr;
        ASSERT_EQ(CreateMenuBar(owner_, resources_, IDR_MENUBAR_OKCANCEL, &bar, takeOver), S_OK);
        user::PressKey(VK_TBACK);
        Settle();
        std::vector<LPARAM> backKeys;
        for (const LPARAM lParam : hotKeys) {
            // Other hot keys may arrive as well, so only those recognised as Back are counted.
            if (IsBackKeyHotKey(lParam))
                backKeys.push_back(lParam);
        }
        EXPECT_EQ(!backKeys.empty(), takeOver);
        // The next round starts with a null bar, so CreateMenuBar would not know of this one and
        // could not replace it.
        DestroyWindow(bar);
        Settle();
    }
}

// A null font is refused with E_FAIL. The id 621 belongs to no control, yet the call returns S_OK
// and 620 still gets the font.
TEST_F(DialogSetupTest, SetControlsFontNeedsAFontAndPassesOverMissingControls)
{
    const HWND label = CreateWindowExW(0, u"Static", u"Name:", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, owner_,
        reinterpret_cast<HMENU>(INT_PTR(620)), nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    LOGFONTW logFont{};
    logFont.lfHeight = -13;
    logFont.lfWeight = FW_BOLD;
    const HFONT font = CreateFontIndirectW(&logFont);

    EXPECT_EQ(SetControlsFont(owner_, nullptr, {620}), E_FAIL);
    EXPECT_EQ(SetControlsFont(owner_, font, {620, 621}), S_OK);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), font);
    // The label goes before the font, because a control only refers to the font it was given and
    // does not own it.
    DestroyWindow(label);
    DeleteObject(font);
}

}  // namespace
}  // namespace nimbrel::test
