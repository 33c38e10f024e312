// The settings dialog opened from the main window's menu: it shows AutoExit
// and the own number, Back deletes in the number field, OK writes both to
// the registry at once, Cancel changes nothing, and an emptied number makes
// the own-number feature ask again.
#include "app/SettingsDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DialogScript.h"
#include "MainWindowTesting.h"
#include "app/AppGlobals.h"
#include "resources/resource.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

class SettingsDialogTest : public MainWindowTesting {
protected:
    // Sends what a menu choice sends: the command id with a notification code of 0 and no control
    // window. Tests set up their DialogScript first, so that it is ready when the dialog opens.
    void OpenSettings() { SendMessageW(App.MainWindow.Window, WM_COMMAND, IDM_SETTINGS, 0); }
};

TEST_F(SettingsDialogTest, ShowsTheSettingsAndWritesThemAtOnceWhenConfirmed)
{
    // Stored before the start, so that the window loads it and the dialog has a number to show.
    StoreString(u"MyNumber", u"5550111");
    ASSERT_EQ(CreateInteractive(), S_OK);
    HWND shown = nullptr;
    // Two steps for the same dialog: the first sends keys and text, and the second checks the
    // fields once they have taken effect. The number goes from 5550111 to 555011 with Back and to
    // 55501199 with the typed 99.
    DialogScript script({{IDD_SETTINGS,
                             [&](HWND dialog) {
                                 // Kept so that the test can check after the run that the dialog
                                 // is gone.
                                 shown = dialog;
                                 EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_AUTOEXIT), UINT(BST_UNCHECKED));
                                 EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_NUMBER)), u"5550111");
                                 EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_NUMBER, EM_GETINPUTMODE, 0, 0),
                                     LRESULT(EIM_NUMBERS));
                                 EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_LABEL1, WM_GETFONT, 0, 0),
                                     reinterpret_cast<LRESULT>(App.MainWindow.Settings.BoldFont.get()));
                                 KeepScreenshot("settings-dialog");
                                 // The check box has the focus: Action ticks it, Down goes on to
                                 // the number, where Back deletes the last digit.
                                 PressKeys({VK_RETURN, VK_DOWN, VK_TBACK});
                                 user::InjectText(u"99");
                             }},
        {IDD_SETTINGS, [](HWND dialog) {
             EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_NUMBER)), u"55501199");
             EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_AUTOEXIT), UINT(BST_CHECKED));
             // F1 is the dialog's OK and F2 its Cancel.
             PressKeys({VK_F1});
         }}});
    OpenSettings();
    // Switching AutoExit on does not end the run that is open.
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(IsWindow(shown));

    // Checked while the main window is still open: the values are written on OK, not when the
    // program closes.
    EXPECT_EQ(StoredDword(u"AutoExit"), 1u);
    EXPECT_EQ(StoredString(u"MyNumber"), u"55501199");
    EXPECT_TRUE(App.MainWindow.Settings.AutoExit);
    EXPECT_EQ(GetFocus(), List()) << "the focus goes back to the list";
}

TEST_F(SettingsDialogTest, CancelChangesNeitherTheRecordNorTheRegistry)
{
    // AutoExit starts as on, so the Return in the script unticks it. The record must still say on
    // after Cancel.
    StoreDword(u"AutoExit", 1);
    ASSERT_EQ(CreateInteractive(), S_OK);
    DialogScript script({{IDD_SETTINGS, [](HWND dialog) {
                              EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_AUTOEXIT), UINT(BST_CHECKED));
                              EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_NUMBER)), u"") << "no number yet";
                              PressKeys({VK_RETURN, VK_DOWN});
                              user::InjectText(u"123");
                          }},
        {IDD_SETTINGS, [](HWND dialog) {
             // The typed number is in the field before Cancel is pressed, so there really is a
             // change to throw away.
             EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_NUMBER)), u"123");
             PressKeys({VK_F2});
         }}});
    OpenSettings();
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(App.MainWindow.Settings.AutoExit);
    // Without a number the record holds null and the registry has no value; Cancel must not turn
    // either into an empty text.
    EXPECT_EQ(App.MainWindow.Settings.MyNumber, nullptr);
    EXPECT_EQ(StoredString(u"MyNumber"), std::nullopt);
}

TEST_F(SettingsDialogTest, AnEmptiedNumberIsStoredEmptyAndAskedForAgain)
{
    StoreString(u"MyNumber", u"5550111");
    ASSERT_EQ(CreateInteractive(), S_OK);
    {
        // The block ends this script before the next one is made, so that the two are not alive
        // together.
        DialogScript script({{IDD_SETTINGS, [](HWND dialog) {
                                  SetDlgItemTextW(dialog, IDC_NUMBER, u"");
                                  PressKeys({VK_F1});
                              }}});
        OpenSettings();
        Drain();
        EXPECT_TRUE(script.Finished());
    }
    // The value exists and is empty; a missing one would read as nullopt.
    EXPECT_EQ(StoredString(u"MyNumber"), u"");

    // Activating the first feature has to bring up the text entry, which shows that an empty
    // number counts as none. F2 cancels it, so the test ends without a new number.
    DialogScript asked({{IDD_TEXT_ENTRY, [](HWND) { PressKeys({VK_F2}); }}});
    Activate(0);
    Drain();
    EXPECT_TRUE(asked.Finished()) << "the own-number feature asks for the number";
}

}  // namespace
}  // namespace nimbrel::test
