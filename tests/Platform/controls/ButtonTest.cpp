// Buttons: the check state each message leaves and the clicks (BN_CLICKED)
// the parent hears, from messages and from the keys that reach a button.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "windows.h"

#include "ControlHost.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

constexpr int kButton = 652;

// Sends the key down and then the character straight to the button's window procedure, so neither
// the focus nor the message queue plays a part. VK_RETURN is followed by '\r'; the other keys are
// followed by a WM_CHAR of 0, which must not count as a second click.
LRESULT Press(HWND button, UINT key)
{
    SendMessageW(button, WM_KEYDOWN, key, 1);
    return SendMessageW(button, WM_CHAR, key == VK_RETURN ? u'\r' : 0, 1);
}

// A tap that begins and ends at points of the button's client area.
void Tap(HWND button, POINT down, POINT up)
{
    // The points are relative to the button, which ControlHost::Add makes 192 by 24 by default (8
    // to 200, 8 to 32). So {4, 4} is still inside at the release, while {3, 500} is far below the
    // button and must cancel the click.
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
}

struct ButtonCase {
    std::string name;
    DWORD style;
    std::function<void(HWND)> act;
    LRESULT check;  // BM_GETCHECK afterwards
    // BN_CLICKED notifications counted at the host; a check set with BM_SETCHECK adds none.
    int clicks;
};

void PrintTo(const ButtonCase& c, std::ostream* out)
{
    *out << c.name;
}

class ButtonMessages : public ::testing::TestWithParam<ButtonCase> {
protected:
    // The device is declared before the host, so it is set up first and outlives the host's
    // window.
    TempDevice device_;
    ControlHost host_;
};

TEST_P(ButtonMessages, CheckAndClickAsThePlatformDoes)
{
    const ButtonCase& c = GetParam();
    const HWND button = host_.Add(WC_BUTTONW, c.style | WS_TABSTOP, u"Replies", kButton);
    ASSERT_TRUE(button);
    c.act(button);
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), c.check);
    EXPECT_EQ(host_.Count(kButton, BN_CLICKED), c.clicks);
}

const ButtonCase kButtonCases[] = {
    {"Action toggles an automatic check box", BS_AUTOCHECKBOX, [](HWND b) { Press(b, VK_RETURN); }, BST_CHECKED, 1},
    {"Action twice toggles it back", BS_AUTOCHECKBOX,
        [](HWND b) {
            // Each press is a click of its own, so the state returns to unchecked while the count
            // reaches 2.
            Press(b, VK_RETURN);
            Press(b, VK_RETURN);
        },
        BST_UNCHECKED, 2},
    {"Right toggles a check box", BS_AUTOCHECKBOX, [](HWND b) { Press(b, VK_RIGHT); }, BST_CHECKED, 1},
    {"Left toggles a check box", BS_AUTOCHECKBOX, [](HWND b) { Press(b, VK_LEFT); }, BST_CHECKED, 1},
    {"Up does not click", BS_AUTOCHECKBOX, [](HWND b) { SendMessageW(b, WM_KEYDOWN, VK_UP, 1); }, BST_UNCHECKED, 0},
    {"a plain check box only tells its parent", BS_CHECKBOX, [](HWND b) { Press(b, VK_RETURN); }, BST_UNCHECKED, 1},
    {"the program checks a box without a click", BS_AUTOCHECKBOX,
        [](HWND b) { SendMessageW(b, BM_SETCHECK, BST_CHECKED, 0); }, BST_CHECKED, 0},
    {"the program unchecks a box", BS_AUTOCHECKBOX,
        [](HWND b) {
            SendMessageW(b, BM_SETCHECK, BST_CHECKED, 0);
            SendMessageW(b, BM_SETCHECK, BST_UNCHECKED, 0);
        },
        BST_UNCHECKED, 0},
    {"indeterminate checks a two-state box", BS_AUTOCHECKBOX,
        [](HWND b) { SendMessageW(b, BM_SETCHECK, BST_INDETERMINATE, 0); }, BST_CHECKED, 0},
    {"a three-state box keeps indeterminate", BS_AUTO3STATE,
        [](HWND b) { SendMessageW(b, BM_SETCHECK, BST_INDETERMINATE, 0); }, BST_INDETERMINATE, 0},
    {"an automatic three-state box cycles", BS_AUTO3STATE,
        [](HWND b) {
            // The cycle runs unchecked, checked, indeterminate, so two presses from the start end
            // at the third state.
            Press(b, VK_RETURN);
            Press(b, VK_RETURN);
        },
        BST_INDETERMINATE, 2},
    {"BM_CLICK clicks", BS_AUTOCHECKBOX, [](HWND b) { SendMessageW(b, BM_CLICK, 0, 0); }, BST_CHECKED, 1},
    {"a disabled box does not click", BS_AUTOCHECKBOX,
        [](HWND b) {
            // SendMessageW still delivers input to a disabled window, so the button itself has to
            // ignore the keys.
            EnableWindow(b, FALSE);
            Press(b, VK_RETURN);
        },
        BST_UNCHECKED, 0},
    {"a push button clicks on Action", BS_PUSHBUTTON, [](HWND b) { Press(b, VK_RETURN); }, BST_UNCHECKED, 1},
    {"a push button is never checked", BS_PUSHBUTTON, [](HWND b) { SendMessageW(b, BM_SETCHECK, BST_CHECKED, 0); },
        BST_UNCHECKED, 0},
    {"a tap toggles a check box", BS_AUTOCHECKBOX, [](HWND b) { Tap(b, {3, 3}, {4, 4}); }, BST_CHECKED, 1},
    {"a tap that slides off does not click", BS_AUTOCHECKBOX, [](HWND b) { Tap(b, {3, 3}, {3, 500}); },
        BST_UNCHECKED, 0},
    {"a tap on a disabled button does not click", BS_PUSHBUTTON,
        [](HWND b) {
            EnableWindow(b, FALSE);
            Tap(b, {3, 3}, {3, 3});
        },
        BST_UNCHECKED, 0},
    {"Right does not click a push button", BS_DEFPUSHBUTTON, [](HWND b) { Press(b, VK_RIGHT); }, BST_UNCHECKED, 0},
};

INSTANTIATE_TEST_SUITE_P(Button, ButtonMessages, ::testing::ValuesIn(kButtonCases), NameOfCase());

TEST(ButtonDialogItems, CheckDlgButtonReachesTheButtonByItsId)
{
    TempDevice device;
    ControlHost host;
    const HWND button = host.Add(WC_BUTTONW, BS_AUTOCHECKBOX, u"Inbox", 671);
    EXPECT_TRUE(CheckDlgButton(host.Window(), 671, BST_CHECKED));
    // The state is read through the dialog function and then from the button itself, to show that
    // both see the same one.
    EXPECT_EQ(IsDlgButtonChecked(host.Window(), 671), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(host.Count(671, BN_CLICKED), 0);
    // A missing item is refused and reads as unchecked.
    EXPECT_FALSE(CheckDlgButton(host.Window(), 999, BST_CHECKED));
    // 0 equals BST_UNCHECKED, so this result alone cannot tell a missing item from an unchecked
    // box.
    EXPECT_EQ(IsDlgButtonChecked(host.Window(), 999), 0u);
}

TEST(ButtonDialogCodes, TheKeysAButtonKeepsFromTheDialogManager)
{
    TempDevice device;
    ControlHost host;
    const HWND box = host.Add(WC_BUTTONW, BS_AUTOCHECKBOX, u"Box", 1);
    const HWND push = host.Add(WC_BUTTONW, BS_DEFPUSHBUTTON, u"OK", 2);
    // Asks as the dialog manager does, with the key in wParam and the pending message in lParam,
    // so that the button can answer for this one key.
    const auto code = [](HWND button, UINT key) {
        MSG message{button, WM_KEYDOWN, key, 0, 0, {0, 0}};
        return SendMessageW(button, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&message));
    };
    EXPECT_TRUE(code(box, VK_RIGHT) & DLGC_WANTMESSAGE);
    EXPECT_TRUE(code(box, VK_RETURN) & DLGC_WANTMESSAGE);
    // Down is left to the dialog manager, which uses it to move between controls.
    EXPECT_FALSE(code(box, VK_DOWN) & (DLGC_WANTMESSAGE | DLGC_WANTARROWS));
    // A push button has no use for Right, in line with the case above where Right does not click
    // it.
    EXPECT_FALSE(code(push, VK_RIGHT) & DLGC_WANTMESSAGE);
    EXPECT_TRUE(code(push, VK_RETURN) & DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(code(box, VK_RETURN) & DLGC_BUTTON);
}

}  // namespace
}  // namespace nimbrel::test
