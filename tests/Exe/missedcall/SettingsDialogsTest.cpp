// The missed-call settings opened from the feature list: switching replies
// on registers the platform notification and switching them off removes it,
// both only when confirmed; a refused switch keeps the dialog open with
// replies off; the options dialog shows and takes the caller mode and the
// warning period, which stay even when the settings are then cancelled.
#include "missedcall/MissedCallSettingsDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DialogScript.h"
#include "MainWindowTesting.h"
#include "MissedCallTesting.h"
#include "app/AppGlobals.h"
#include "app/UtilityLibrary.h"
#include "app/WindowMessages.h"
#include "kernel/Unicode.h"
#include "resources/resource.h"
#include "support/CaseName.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

// Drives the missed-call settings dialog, and the options dialog it opens, through the main window
// and then looks at what they left behind. A test puts stored values in place, creates the window
// and gives a DialogScript its steps, each naming the dialog it expects and what to check and
// press there. Activate then opens the feature and Drain handles the messages. The steps follow
// one another in list order, so the effect of keys pressed in one step is checked in the next.
// Results are read from the shared App settings, the stored values and the platform's
// registrations.
constexpr int MissedCallsFeature = 2;

// Tests the style bit, which an edit control keeps up to date when it is switched between
// read-only and writable, so this holds for the moment of the call.
bool ReadOnly(HWND edit)
{
    return (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) != 0;
}

// Builds the text the counter should show: a length of 25 gives "25/160".
std::u16string Counter(std::size_t length)
{
    return kernel::FromUtf8(std::to_string(length) + "/160");
}

// The entries of a list box and its selection.
struct ListShown {
    std::vector<std::u16string> items;
    // -1 is also what LB_GETCURSEL returns when nothing is selected, so the cases can expect it
    // directly.
    int selected = -1;
};

// Copies the entries out of the control, because the dialog and its lists are gone by the time the
// test compares them. If LB_GETCOUNT fails it returns -1, and the loop then adds nothing.
ListShown ShownList(HWND list)
{
    ListShown shown;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXT is not told the size of the buffer, so an entry may have at most 99
        // characters and its terminator.
        WCHAR text[100] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        shown.items.emplace_back(text);
    }
    shown.selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    return shown;
}

// Gives the tests the main window and sets the reply settings in the global App to known values,
// since a test before this one may have changed them. Tests that need other values store them
// before they create the window.
class MissedCallSettingsTest : public MainWindowTesting {
protected:
    void SetUp() override
    {
        MainWindowTesting::SetUp();
        Settings& settings = App.MainWindow.Settings;
        settings.AREnable = FALSE;
        settings.ARWarn = 10;
        settings.ARMode = 1;
        settings.ARMsg.reset();
    }

    // Registers the notification as an earlier run of the dialog left it.
    void RegisterEarlier()
    {
        // Needs the window handle, so a test calls this only after CreateInteractive. A failed
        // assertion here ends this helper alone; the test itself runs on.
        ASSERT_EQ(RegisterMissedCallNotification(NotificationName, App.MainWindow.Window, MissedCallMessage), S_OK);
    }

    // Reads the text in memory, not the stored one. A text that was never set and an empty one
    // both come back as an empty string.
    std::u16string RecordText() const
    {
        const auto& text = App.MainWindow.Settings.ARMsg;
        return text ? std::u16string(text.get()) : std::u16string();
    }
};

TEST_F(MissedCallSettingsTest, SwitchingOnRegistersTheNotificationAndAutoExitCloses)
{
    // Stored before the window is created, so that the value is in place whenever the program
    // reads it.
    StoreDword(u"AutoExit", 1);
    ASSERT_EQ(CreateInteractive(), S_OK);
    // Taken from the resource so that the test does not depend on its wording. It must not be
    // empty: size() - 1 is used below and would wrap around at zero.
    const std::u16string defaultText = LibraryString(IDS_DEFAULT_REPLY);

    DialogScript script({{IDD_MISSEDCALLS,
                             [&](HWND dialog) {
                                 const HWND edit = GetDlgItem(dialog, IDC_TEXT);
                                 EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_REPLY_ENABLE), UINT(BST_UNCHECKED));
                                 EXPECT_EQ(TextOf(edit), defaultText);
                                 EXPECT_TRUE(ReadOnly(edit)) << "replies are off";
                                 EXPECT_TRUE(LeftSoftKeyEnabled(dialog));
                                 // WM_GETFONT gives the handle the label uses; equal handles mean
                                 // that it shares the bold font of the settings and did not make
                                 // its own.
                                 EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_LABEL1, WM_GETFONT, 0, 0),
                                     reinterpret_cast<LRESULT>(App.MainWindow.Settings.BoldFont.get()));
                                 KeepScreenshot("missed-call-settings");
                                 // Looks at what the counter really painted, as its color cannot
                                 // be read from the window text. Exactly one text is required
                                 // before counter[0] is used; if that fails, the step ends without
                                 // pressing its keys.
                                 const auto counter = user::DrawnTexts(GetDlgItem(dialog, IDC_COUNTER));
                                 ASSERT_EQ(counter.size(), 1u);
                                 EXPECT_EQ(counter[0].text, Counter(defaultText.size()));
                                 EXPECT_EQ(counter[0].color, RGB(0, 0, 255));
                                 // The box has the focus: Action ticks it and the focus moves to
                                 // the text, where Back deletes the last character.
                                 PressKeys({VK_RETURN, VK_TBACK});
                             }},
        {IDD_MISSEDCALLS, [&](HWND dialog) {
             const HWND edit = GetDlgItem(dialog, IDC_TEXT);
             EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_REPLY_ENABLE), UINT(BST_CHECKED));
             EXPECT_EQ(GetFocus(), edit);
             EXPECT_FALSE(ReadOnly(edit));
             // One less than in the first step, since Back removed a character: the counter
             // follows each edit before anything is confirmed.
             EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_COUNTER)), Counter(defaultText.size() - 1));
             EXPECT_TRUE(MissedCallRegistration() == std::nullopt) << "nothing registered before OK";
             PressKeys({VK_F1});
         }}});
    // The script has to exist before this call and outlive Drain, because its steps run while the
    // messages are handled and refer to the local variables of the test.
    Activate(MissedCallsFeature);
    EXPECT_EQ(Drain(), 18) << "a successful feature closes with AutoExit";
    EXPECT_TRUE(script.Finished());

    EXPECT_EQ(StoredDword(u"AREnable"), 1u);
    // The stored value is read, not the one in memory, which shows that OK wrote the shortened
    // text through.
    EXPECT_EQ(StoredString(u"ARMsg"), defaultText.substr(0, defaultText.size() - 1));
    const auto registration = MissedCallRegistration();
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->kind, notify::NotificationKind::App);
    EXPECT_EQ(registration->className, u"NimbrelClass");
    // Class name and title together are what the platform has to find the window by, so both must
    // be those of the main window.
    EXPECT_EQ(registration->windowName, LibraryString(IDS_APP_TITLE));
    EXPECT_EQ(registration->message, MissedCallMessage);
}

// Each case sets one of the two flags, so that a refusal can have only one cause.
struct RefusedCase {
    std::string name;
    bool clearText;
    // The title is emptied just for the time of the OK command and put back right after it.
    bool untitledWindow;
};

// Google Test finds this by argument lookup and prints the name of a failed case instead of its
// raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedSwitchTest : public MissedCallSettingsTest, public ::testing::WithParamInterface<RefusedCase> {};

// Without a text, or when the platform refuses the registration (the main
// window has no title to be found by), OK keeps the dialog open and replies
// off; cancelling then is a failed feature, which AutoExit does not follow.
TEST_P(RefusedSwitchTest, KeepsTheDialogOpenAndRepliesOff)
{
    const RefusedCase& c = GetParam();
    StoreDword(u"AutoExit", 1);
    ASSERT_EQ(CreateInteractive(), S_OK);
    bool stayedOpen = false;
    // The box has the focus at first, so Action switches replies on. That has to be handled before
    // the next step clears the text, which is why they are separate steps.
    DialogScript script({{IDD_MISSEDCALLS, [](HWND) { PressKeys({VK_RETURN}); }},
        {IDD_MISSEDCALLS,
            [&](HWND dialog) {
                // When the flag is off the step does nothing, but it stays in the script so that
                // both cases run through the same three steps.
                if (c.clearText)
                    SendMessageW(dialog, WM_COMMAND, IDM_CLEAR_TEXT, 0);
            }},
        {IDD_MISSEDCALLS, [&](HWND dialog) {
             // An empty text is known beforehand and disables OK. A refused registration only
             // shows when OK is tried, so there the key is still enabled.
             EXPECT_EQ(LeftSoftKeyEnabled(dialog), !c.clearText);
             if (c.clearText) {
                 EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_COUNTER)), Counter(0));
                 EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_TEXT));
             }
             if (c.untitledWindow)
                 SetWindowTextW(App.MainWindow.Window, u"");
             // Sent as a command because the soft key is disabled in the empty-text case.
             // SendMessageW returns after the dialog has handled it, so the next line already sees
             // the outcome.
             SendMessageW(dialog, WM_COMMAND, IDOK, 0);
             stayedOpen = IsWindowVisible(dialog) != FALSE;
             SetWindowTextW(App.MainWindow.Window, LibraryString(IDS_APP_TITLE).c_str());
             // Posted, so that this step can return before the dialog closes.
             PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
         }}});
    Activate(MissedCallsFeature);
    // No exit code means that the program is still running, although AutoExit is on.
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(App.MainWindow.Settings.AREnable);
    EXPECT_EQ(MissedCallRegistration(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Switches, RefusedSwitchTest,
    ::testing::Values(RefusedCase{"empty text", true, false}, RefusedCase{"registration refused", false, true}),
    NameOfCase());

TEST_F(MissedCallSettingsTest, SwitchingOffRemovesTheNotificationEvenWithAnEmptyText)
{
    // The arguments are the warning period in seconds and the caller mode.
    StoreRepliesOn(10, 1);
    ASSERT_EQ(CreateInteractive(), S_OK);
    RegisterEarlier();
    DialogScript script({{IDD_MISSEDCALLS,
                             [](HWND dialog) {
                                 EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_REPLY_ENABLE), UINT(BST_CHECKED));
                                 EXPECT_FALSE(ReadOnly(GetDlgItem(dialog, IDC_TEXT)));
                                 SendMessageW(dialog, WM_COMMAND, IDM_CLEAR_TEXT, 0);
                             }},
        {IDD_MISSEDCALLS,
            [](HWND dialog) {
                EXPECT_FALSE(LeftSoftKeyEnabled(dialog)) << "replies on need a text";
                // BM_CLICK ticks the box as a tap would and notifies the dialog. Setting the check
                // state directly would not tell it to lock the text and enable OK again.
                SendDlgItemMessageW(dialog, IDC_REPLY_ENABLE, BM_CLICK, 0, 0);
            }},
        {IDD_MISSEDCALLS, [](HWND dialog) {
             EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_REPLY_ENABLE), UINT(BST_UNCHECKED));
             EXPECT_TRUE(ReadOnly(GetDlgItem(dialog, IDC_TEXT)));
             EXPECT_TRUE(LeftSoftKeyEnabled(dialog)) << "replies off need none";
             PressKeys({VK_F1});
         }}});
    Activate(MissedCallsFeature);
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(App.MainWindow.Settings.AREnable);
    // The cleared text is taken over as well, although replies are now off.
    EXPECT_EQ(RecordText(), u"");
    EXPECT_EQ(MissedCallRegistration(), std::nullopt);
}

TEST_F(MissedCallSettingsTest, OkWithoutSwitchingKeepsTheTextAndLeavesTheRegistration)
{
    StoreRepliesOn(10, 1);
    ASSERT_EQ(CreateInteractive(), S_OK);
    RegisterEarlier();
    // Kept for its id, which is compared after OK.
    const auto before = MissedCallRegistration();
    ASSERT_TRUE(before);
    DialogScript script({{IDD_MISSEDCALLS,
                             [](HWND dialog) {
                                 // Injected text goes to the focused control, and the dialog opens
                                 // with the focus on the box.
                                 SetFocus(GetDlgItem(dialog, IDC_TEXT));
                                 user::InjectText(u" Thanks");
                             }},
        {IDD_MISSEDCALLS, [](HWND) { PressKeys({VK_F1}); }}});
    Activate(MissedCallsFeature);
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(App.MainWindow.Settings.AREnable);
    EXPECT_EQ(RecordText(), std::u16string(ReplyText) + u" Thanks");
    const auto after = MissedCallRegistration();
    ASSERT_TRUE(after);
    // An equal id rules out that the notification was removed and registered anew, which the other
    // fields could not tell apart.
    EXPECT_EQ(after->id, before->id) << "the registration was not made again";
}

// The first two numbers are stored before the dialog opens; the two indexes are the rows expected
// to be selected, -1 for none.
struct OptionsShownCase {
    std::string name;
    DWORD mode;
    DWORD warnSeconds;
    int modeIndex;
    int delayIndex;
};

void PrintTo(const OptionsShownCase& c, std::ostream* out)
{
    *out << c.name;
}

class OptionsShownTest : public MissedCallSettingsTest, public ::testing::WithParamInterface<OptionsShownCase> {};

TEST_P(OptionsShownTest, SelectsTheStoredModeAndDelay)
{
    const OptionsShownCase& c = GetParam();
    StoreDword(u"ARMode", c.mode);
    StoreDword(u"ARWarn", c.warnSeconds);
    ASSERT_EQ(CreateInteractive(), S_OK);
    ListShown mode;
    ListShown delay;
    // Posted rather than sent: the options dialog is modal, and a sent command would keep this
    // step running for as long as it is open.
    DialogScript script({{IDD_MISSEDCALLS, [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDM_OPTIONS, 0); }},
        {IDD_REPLY_OPTIONS,
            [&](HWND dialog) {
                mode = ShownList(GetDlgItem(dialog, IDC_MODE));
                delay = ShownList(GetDlgItem(dialog, IDC_DELAY));
                for (const int id : {IDC_LABEL1, IDC_LABEL2}) {
                    EXPECT_EQ(SendDlgItemMessageW(dialog, id, WM_GETFONT, 0, 0),
                        reinterpret_cast<LRESULT>(App.MainWindow.Settings.BoldFont.get()));
                }
                // The arrows of a spin control act on its buddy, so the delay list must be the one
                // attached.
                EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_DELAY_SPIN, UDM_GETBUDDY, 0, 0),
                    reinterpret_cast<LRESULT>(GetDlgItem(dialog, IDC_DELAY)));
                KeepScreenshot(("missed-call-options-" + c.name).c_str());
                // The right soft key cancels the options; the settings dialog below is cancelled
                // in the next step.
                PressKeys({VK_F2});
            }},
        {IDD_MISSEDCALLS, [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }}});
    Activate(MissedCallsFeature);
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(script.Finished());

    EXPECT_EQ(mode.items, (std::vector<std::u16string>{LibraryString(IDS_MODE_ALL), LibraryString(IDS_MODE_CONTACTS)}));
    // The order matters, as the expected indexes count in it: 5 s is row 0, 10 s row 1, 30 s row 2
    // and the reply at once row 3.
    EXPECT_EQ(delay.items, (std::vector<std::u16string>{LibraryString(IDS_DELAY_5), LibraryString(IDS_DELAY_10),
                               LibraryString(IDS_DELAY_30), LibraryString(IDS_DELAY_NONE)}));
    EXPECT_EQ(mode.selected, c.modeIndex);
    EXPECT_EQ(delay.selected, c.delayIndex);
    // In the last case 7 and 15 match no row, yet they must survive as they are and not be
    // replaced by a row that exists.
    EXPECT_EQ(App.MainWindow.Settings.ARMode, c.mode) << "cancel changes nothing";
    EXPECT_EQ(App.MainWindow.Settings.ARWarn, c.warnSeconds);
}

INSTANTIATE_TEST_SUITE_P(Stored, OptionsShownTest,
    ::testing::Values(OptionsShownCase{"every caller, 5 s", 0, 5, 0, 0},
        OptionsShownCase{"contacts only, 10 s", 1, 10, 1, 1}, OptionsShownCase{"30 s", 1, 30, 1, 2},
        OptionsShownCase{"at once", 1, 0, 1, 3}, OptionsShownCase{"unknown mode and delay", 7, 15, -1, -1}),
    NameOfCase());

// A delay the list does not offer refuses OK until one is chosen; the mode
// is taken at the first OK. What OK took stays when dialog 603 is then
// cancelled.
TEST_F(MissedCallSettingsTest, ChosenOptionsStayWhenTheSettingsAreCancelled)
{
    // 15 seconds is not among the offered delays, so the delay list opens without a selection.
    StoreRepliesOn(15, 1);
    ASSERT_EQ(CreateInteractive(), S_OK);
    bool refused = false;
    DialogScript script({{IDD_MISSEDCALLS, [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDM_OPTIONS, 0); }},
        {IDD_REPLY_OPTIONS,
            [](HWND dialog) {
                // The mode spinner has the focus: Left steps it to the first
                // entry; then OK without a delay.
                EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_MODE));
                PressKeys({VK_LEFT, VK_F1});
            }},
        {IDD_REPLY_OPTIONS,
            [&](HWND dialog) {
                refused = IsWindowVisible(dialog) != FALSE;
                // Mode 1 was stored and Left moved it to 0, while the delay still holds its stored
                // 15: the first OK got halfway.
                EXPECT_EQ(App.MainWindow.Settings.ARMode, 0u) << "taken before the delay was refused";
                EXPECT_EQ(App.MainWindow.Settings.ARWarn, 15u);
                // The refusal took the focus to the delay spinner, where Left
                // from no selection goes to the last entry, the reply at once.
                EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_DELAY));
                PressKeys({VK_LEFT});
            }},
        {IDD_REPLY_OPTIONS,
            [](HWND dialog) {
                EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_DELAY, LB_GETCURSEL, 0, 0), 3);
                PressKeys({VK_F1});
            }},
        {IDD_MISSEDCALLS, [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }}});
    Activate(MissedCallsFeature);
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(refused);
    EXPECT_EQ(App.MainWindow.Settings.ARMode, 0u);
    // Row 3 stands for 0 seconds, so the stored 15 has been replaced by the second OK.
    EXPECT_EQ(App.MainWindow.Settings.ARWarn, 0u);
}

}  // namespace
}  // namespace nimbrel::test
