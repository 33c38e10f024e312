/*
 * Plays Back and soft-key presses into modal dialogs and checks who consumes Back: the focused
 * field, the dialog's own procedure or the platform's default action. A dialog test that needs
 * keys queues them with RunWhenIdle and then blocks in RunDialog, where the idle hook plays them
 * one at a time. The handlers write to locals of the test, which are compared once the dialog has
 * returned. The last suite skips the dialog and calls SHSendBackToFocusWindow directly, reading
 * the deletions from the shared FieldRecord.
 */
#include "ShellFixture.h"
#include "commctrl.h"
#include "support/CaseName.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

struct DialogBackCase {
    std::string name;
    WORD dialog;
    bool overrideBack;  // the menu bar hands Back to the dialog
    bool handsBack;     // the dialog passes it on with SHSendBackToFocusWindow
    std::u16string text;
    // Back presses queued before one press of the left soft key. A dialog that Back did not end is
    // still ended by that key, so RunDialog returns either way.
    int presses;
    INT_PTR result;     // IDOK: still open after the presses, ended by the left soft key
    int deleted;
    int hotKeys;        // Back presses that reached the dialog as WM_HOTKEY
};

void PrintTo(const DialogBackCase& c, std::ostream* out)
{
    *out << c.name;
}

class DialogBackTest : public ShellTest, public ::testing::WithParamInterface<DialogBackCase> {};

TEST_P(DialogBackTest, BackDeletesInTheFieldThenEndsTheDialog)
{
    const DialogBackCase& c = GetParam();
    const HWND owner = MakeOwner();
    HWND bar = nullptr;
    int backPresses = 0;
    std::vector<WPARAM> commands;
    // The handler captures locals by reference. That holds because RunDialog does not return
    // before the dialog has ended.
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: {
            SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
            SHInitDialog(&init);
            bar = MakeBar(dialog, IDM_OKCANCEL);
            if (c.overrideBack)
                OverrideBack(bar);
            SetDlgItemTextW(dialog, IDC_FIELD, c.text.c_str());
            return TRUE;
        }
        case WM_HOTKEY:
            // A hot key carries its virtual key in the high word of lParam and its modifiers in
            // the low word.
            if (HIWORD(lParam) != VK_TBACK)
                return FALSE;
            // One press arrives as two hot keys, the second with MOD_KEYUP, so three presses bring
            // six messages and count as three.
            if (!(LOWORD(lParam) & MOD_KEYUP))
                ++backPresses;
            // Press and release are both handed on; the field acts on the press alone.
            if (c.handsBack)
                SHSendBackToFocusWindow(message, wParam, lParam);
            return TRUE;
        case WM_COMMAND:
            commands.push_back(wParam);
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case WM_DESTROY:
            DestroyWindow(bar);
            return TRUE;
        default:
            return FALSE;
        }
    };
    std::vector<std::function<void()>> steps(static_cast<std::size_t>(c.presses), [] { user::PressKey(VK_TBACK); });
    steps.push_back([] { user::PressKey(VK_TSOFT1); });
    RunWhenIdle(steps);
    EXPECT_EQ(RunDialog(c.dialog, owner, handler), c.result);
    EXPECT_EQ(FieldRecord().deleted, c.deleted);
    EXPECT_EQ(backPresses, c.hotKeys);
    // Exactly one command means that Back and the soft key did not both act. The assertion also
    // guards commands[0] below.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], MAKEWPARAM(c.result, 0));
    EXPECT_FALSE(IsWindow(bar));
}

// With "ab" and three presses, two delete and the third finds the field empty and cancels. Where
// the dialog keeps Back to itself, the three hot keys delete nothing and the soft key queued after
// them ends it with IDOK. With nothing focused, the first press already cancels.
INSTANTIATE_TEST_SUITE_P(Shell, DialogBackTest,
    ::testing::Values(
        DialogBackCase{"platform_action_deletes_then_cancels", IDD_FORM, false, false, u"ab", 3, IDCANCEL, 2, 0},
        DialogBackCase{"override_handed_to_the_field", IDD_FORM, true, true, u"ab", 3, IDCANCEL, 2, 3},
        DialogBackCase{"override_kept_by_the_dialog", IDD_FORM, true, false, u"ab", 3, IDOK, 0, 3},
        DialogBackCase{"override_with_nothing_focused", IDD_PLAIN, true, true, u"", 1, IDCANCEL, 0, 1},
        DialogBackCase{"platform_action_with_nothing_focused", IDD_PLAIN, false, false, u"", 1, IDCANCEL, 0, 0}),
    NameOfCase());

// The hand-over as the program's dialogs do it, to the platform's edit
// field: it deletes before its caret, and once it is empty Back ends the
// dialog.
TEST_F(ShellTest, EditFieldDeletesBeforeItsCaretThenBackEndsTheDialog)
{
    InitCommonControls();
    const HWND owner = MakeOwner();
    HWND bar = nullptr;
    std::vector<std::u16string> texts;
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG:
            bar = MakeBar(dialog, IDM_OKCANCEL);
            OverrideBack(bar);
            SetDlgItemTextW(dialog, IDC_FIELD, u"abc");
            // From caret 2 the first Back removes "b" and the second "a". The third finds nothing
            // before the caret and ends the dialog, although "c" is still there.
            SendDlgItemMessageW(dialog, IDC_FIELD, EM_SETSEL, 2, 2);  // the caret before "c"
            return TRUE;
        case WM_HOTKEY: {
            SHSendBackToFocusWindow(message, wParam, lParam);
            WCHAR text[16] = {};
            // Read after the hand-over, so each recorded text is the result of its own press.
            GetDlgItemTextW(dialog, IDC_FIELD, text, 16);
            if (!(LOWORD(lParam) & MOD_KEYUP))
                texts.push_back(text);
            return TRUE;
        }
        case WM_COMMAND:
            // An edit control also reports its changes through WM_COMMAND, with its control id in
            // the low word. Without this test, setting or deleting text could end the dialog.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
                EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case WM_DESTROY:
            DestroyWindow(bar);
            return TRUE;
        default:
            return FALSE;
        }
    };
    const auto back = [] { user::PressKey(VK_TBACK); };
    RunWhenIdle({back, back, back, [] { user::PressKey(VK_TSOFT1); }});
    EXPECT_EQ(RunDialog(IDD_EDIT, owner, handler), IDCANCEL);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"ac", u"c", u"c"}));
}

TEST_F(ShellTest, DialogWhoseMenuBarCannotBeMadeEndsBeforeItShows)
{
    const HWND owner = MakeOwner();
    HWND made = nullptr;
    // Starts as TRUE so that the check for FALSE at the end also proves that the handler ran.
    BOOL created = TRUE;
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            made = dialog;
            SHMENUBARINFO info{};
            info.cbSize = sizeof info;
            info.hwndParent = dialog;
            info.dwFlags = SHCMBF_HMENU;
            info.nToolBarId = IDM_MISSING;
            created = SHCreateMenuBar(&info);
            // Ending the dialog while it is still being initialised is what keeps it from being
            // shown; WM_SHOWWINDOW below would report a failure.
            if (!created)
                EndDialog(dialog, IDCANCEL);
        }
        if (message == WM_SHOWWINDOW)
            ADD_FAILURE() << "the dialog was shown";
        return FALSE;
    };
    EXPECT_EQ(RunDialog(IDD_FORM, owner, handler), IDCANCEL);
    EXPECT_FALSE(created);
    EXPECT_FALSE(IsWindow(made));
    EXPECT_EQ(GetForegroundWindow(), owner);
}

struct HandOverCase {
    std::string name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int deleted;
};

void PrintTo(const HandOverCase& c, std::ostream* out)
{
    *out << c.name;
}

class HandOverTest : public ShellTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, SendBackToFocusWindowDeletesOnAPressOfBack)
{
    const HandOverCase& c = GetParam();
    const HWND owner = MakeOwner();
    const HWND field = CreateWindowExW(0, u"BackField", u"ab", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, owner, nullptr,
        nullptr, nullptr);
    // The call under test addresses the focus window, so without this the field would get nothing.
    SetFocus(field);
    SHSendBackToFocusWindow(c.message, c.wParam, c.lParam);
    EXPECT_EQ(FieldRecord().deleted, c.deleted);
    EXPECT_TRUE(IsWindow(owner));
}

// A hot key is judged by lParam and a key message by wParam: MAKELPARAM(0, VK_TBACK) is a press,
// and the same key with MOD_KEYUP is a release that must delete nothing. For WM_KEYDOWN both
// VK_BACK and VK_TBACK count as Back.
INSTANTIATE_TEST_SUITE_P(Shell, HandOverTest,
    ::testing::Values(HandOverCase{"hot_key_press", WM_HOTKEY, 0xC01B, MAKELPARAM(0, VK_TBACK), 1},
        HandOverCase{"hot_key_release", WM_HOTKEY, 0xC01B, MAKELPARAM(MOD_KEYUP, VK_TBACK), 0},
        HandOverCase{"key_down_back", WM_KEYDOWN, VK_BACK, 0, 1},
        HandOverCase{"key_down_escape", WM_KEYDOWN, VK_TBACK, 0, 1},
        HandOverCase{"key_up", WM_KEYUP, VK_TBACK, 0, 0},
        HandOverCase{"another_hot_key", WM_HOTKEY, 7, MAKELPARAM(0, VK_TSOFT1), 0}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
