// The text entry dialog: OK greyed exactly while the field is empty, the
// numeric input mode, Back deleting in the field, the length of the text and
// the buffer that changes only when the dialog is confirmed.
#include "app/TextEntryDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "DialogScript.h"
#include "MainWindowTesting.h"
#include "app/AppGlobals.h"
#include "app/framework/ModalDialog.h"
#include "resources/resource.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

// Runs the text entry dialog modally over the main window while a script acts on it from inside.
// Each test builds the dialog object and a DialogScript, whose steps inspect the open dialog and
// send it input, then calls Run, which returns only when the dialog has closed. The script must
// therefore exist before Run. Afterwards the test checks the return code, that every step was
// reached, and the text the dialog object holds. F1 confirms with IDOK and F2 leaves with
// IDCANCEL.
class TextEntryDialogTest : public MainWindowTesting {
protected:
    void SetUp() override
    {
        // The base set-up has to come first. CreateInteractive then has to succeed, because Run
        // uses App.MainWindow.Window as the dialog's owner; a failed ASSERT here keeps the test
        // body from running.
        MainWindowTesting::SetUp();
        ASSERT_EQ(CreateInteractive(), S_OK);
    }

    INT_PTR Run(TextEntryDialog& dialog) { return RunModalDialog(App.MainWindow.Window, IDD_TEXT_ENTRY, dialog); }
};

// The field goes from "ab" to empty to "c", and the soft key has to follow each change. The effect
// of input sent in one step is checked in the next. If F1 had closed the dialog while it was
// greyed, the later steps would not run and Finished() would be false.
TEST_F(TextEntryDialogTest, OkIsEnabledExactlyWhileTheFieldHasText)
{
    TextEntryDialog dialog(IDS_CHOOSE_FILE, false, u"ab");
    DialogScript script({{IDD_TEXT_ENTRY,
                             [](HWND shown) {
                                 EXPECT_TRUE(LeftSoftKeyEnabled(shown)) << "the initial text can be confirmed";
                                 EXPECT_EQ(TextOf(GetDlgItem(shown, IDC_LABEL1)), LibraryString(IDS_CHOOSE_FILE));
                                 EXPECT_NE(SendDlgItemMessageW(shown, IDC_TEXT, EM_GETINPUTMODE, 0, 0),
                                     LRESULT(EIM_NUMBERS));
                                 // Back deletes before the caret instead of leaving the dialog.
                                 PressKeys({VK_TBACK, VK_TBACK});
                             }},
        {IDD_TEXT_ENTRY,
            [](HWND shown) {
                EXPECT_EQ(TextOf(GetDlgItem(shown, IDC_TEXT)), u"");
                EXPECT_FALSE(LeftSoftKeyEnabled(shown));
                // A greyed OK does nothing.
                PressKeys({VK_F1});
            }},
        {IDD_TEXT_ENTRY,
            [](HWND) {
                user::InjectText(u"c");
            }},
        {IDD_TEXT_ENTRY, [](HWND shown) {
             EXPECT_TRUE(LeftSoftKeyEnabled(shown));
             PressKeys({VK_F1});
         }}});
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(std::u16string(dialog.Text()), u"c");
}

// A null initial text gives an empty field and an empty Text(). The second constructor argument,
// true here, selects the numeric input mode that the previous test expects to be absent.
TEST_F(TextEntryDialogTest, OkWithAnEmptyFieldKeepsTheDialogOpenWithTheFocusInTheField)
{
    TextEntryDialog dialog(IDS_PROMPT_OWNNUMBER, true, nullptr);
    HWND focused = nullptr;
    HWND field = nullptr;
    DialogScript script({{IDD_TEXT_ENTRY,
                             [&](HWND shown) {
                                 field = GetDlgItem(shown, IDC_TEXT);
                                 EXPECT_FALSE(LeftSoftKeyEnabled(shown));
                                 EXPECT_EQ(SendMessageW(field, EM_GETINPUTMODE, 0, 0), LRESULT(EIM_NUMBERS));
                                 // Takes the focus away first, so finding it in the field during
                                 // the next step proves that the OK handling put it there.
                                 SetFocus(nullptr);
                                 // Sends the command directly, because pressing F1 does nothing
                                 // while the key is greyed and would not reach the dialog's own
                                 // check for an empty field.
                                 SendMessageW(shown, WM_COMMAND, IDOK, 0);
                             }},
        {IDD_TEXT_ENTRY, [&](HWND) {
             // Recorded while the dialog is still open; after Run returns the focus is no longer
             // the dialog's.
             focused = GetFocus();
             PressKeys({VK_F2});
         }}});
    EXPECT_EQ(Run(dialog), IDCANCEL);
    EXPECT_TRUE(script.Finished()) << "still open after OK";
    EXPECT_EQ(focused, field);
    EXPECT_EQ(std::u16string(dialog.Text()), u"");
}

// The typed "99" reaches only the field. Cancelling drops it, so Text() still returns the initial
// number.
TEST_F(TextEntryDialogTest, TheTextChangesOnlyWhenConfirmed)
{
    TextEntryDialog dialog(IDS_PROMPT_OWNNUMBER, true, u"5550100");
    DialogScript script({{IDD_TEXT_ENTRY, [](HWND) {
                              user::InjectText(u"99");
                          }},
        {IDD_TEXT_ENTRY, [](HWND) { PressKeys({VK_F2}); }}});
    EXPECT_EQ(Run(dialog), IDCANCEL);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(std::u16string(dialog.Text()), u"5550100");
}

// The field accepts 260 characters but the dialog's text keeps 259. Of the 262 typed, the field
// takes 260 and confirming cuts them to 259; the initial 300 are already cut to 259 when the field
// is filled.
TEST_F(TextEntryDialogTest, TextsAreCutToTheBuffer)
{
    const std::u16string typed(260, u'x');
    // An initial text longer than the buffer starts the field cut as well.
    TextEntryDialog dialog(IDS_CHOOSE_FILE, false, std::u16string(300, u'y').c_str());
    std::u16string initial;
    DialogScript script({{IDD_TEXT_ENTRY, [&](HWND shown) {
                              initial = TextOf(GetDlgItem(shown, IDC_TEXT));
                              // Emptied after the initial text has been captured, so the typing
                              // limit is measured from an empty field.
                              SetDlgItemTextW(shown, IDC_TEXT, u"");
                              user::InjectText(typed + u"zz");
                          }},
        {IDD_TEXT_ENTRY, [](HWND shown) {
             EXPECT_EQ(GetWindowTextLengthW(GetDlgItem(shown, IDC_TEXT)), 260) << "the field takes 260";
             PressKeys({VK_F1});
         }}});
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(initial, std::u16string(259, u'y'));
    EXPECT_EQ(std::u16string(dialog.Text()), std::u16string(259, u'x'));
}

}  // namespace
}  // namespace nimbrel::test
