// The scheduled-text dialogs opened from the main window's feature list and
// driven with the phone's keys: a new text through the contact chooser and
// the editor, the editor's checks, the ten-text limit, editing, deleting,
// and the wake-up registration after each change.
#include "scheduler/ScheduledListDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DialogScript.h"
#include "MainWindowTesting.h"
#include "SchedulerTesting.h"
#include "app/AppGlobals.h"
#include "commctrl.h"
#include "controls/DialogAccess.h"
#include "device/Clock.h"
#include "notify/RegistrationStore.h"
#include "notify/TimeState.h"
#include "resources/resource.h"
#include "scheduler/ScheduledMessage.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

// Plays whole visits to the scheduled-text list: each test stores texts in the registry, scripts
// the dialogs and message boxes it expects in order, and calls OpenList, which returns after the
// messages have been handled. The fixture fixes the local clock and adds two contacts first,
// because whether a text is past, which time is accepted and whom the chooser offers depend on
// them. The steps look at rows, drawn texts and focus while a dialog is open. Afterwards the tests
// read the stored keys and the registered wake-up, which must agree with what the list showed.
constexpr int SchedulePosition = 3;
// The chooser and the message box are templates of the shared controls, so their ids come from
// there and not from the program's resources.
constexpr WORD ChooserTemplate = controls::kContactChooserTemplateId;
constexpr WORD BoxTemplate = controls::kMessageBoxTemplateId;
// The control of a message box that shows its text.
constexpr int BoxTextId = 100;

// Every sending time in these tests is placed before or after this moment, so changing it changes
// which texts count as past.
constexpr LocalTime Now{2030, 1, 15, 9, 0, 0};

// Sets the date and time fields in one go, without keys. A failure is reported but does not stop
// the step.
void SetPicker(HWND dialog, const LocalTime& time)
{
    const SYSTEMTIME fields = ToSystemTime(time);
    EXPECT_TRUE(DateTime_SetSystemtime(GetDlgItem(dialog, IDC_SEND_TIME), GDT_VALID, &fields));
}

// The texts of the list's rows, top first.
std::vector<std::u16string> RowTexts(HWND dialog)
{
    std::vector<std::u16string> texts;
    const HWND list = GetDlgItem(dialog, IDC_LIST);
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        LVITEMW item{};
        // Only the pointer kept with the row is asked for; the texts are taken from the message
        // behind it.
        item.mask = LVIF_PARAM;
        item.iItem = i;
        ListView_GetItem(list, &item);
        const auto* message = reinterpret_cast<const ScheduledMessage*>(item.lParam);
        // The text is copied, so the result does not depend on the dialog's messages. A row
        // without a message or text gives an empty entry and still counts, which keeps the
        // positions right.
        texts.emplace_back(message && message->Text() ? message->Text() : u"");
    }
    return texts;
}

// Whether the list last drew the text struck out; none when it did not draw
// it.
std::optional<bool> DrawnStruckOut(HWND dialog, const std::u16string& text)
{
    for (const auto& drawn : user::DrawnTexts(GetDlgItem(dialog, IDC_LIST))) {
        // Only the whole text matches, and the first match decides.
        if (drawn.text == text)
            return drawn.strikeOut;
    }
    // Kept apart from false, so that a check for "not struck out" fails when the row was not drawn
    // at all.
    return std::nullopt;
}

// Key, value and message number must all fit, since the registrations of other features are in the
// same list.
bool TimeNotificationRegistered()
{
    for (const auto& registration : notify::ListRegistrations()) {
        if (registration.watched.keyPath == u"System\\State\\DateTime" && registration.watched.valueName == u"Time" &&
            registration.message == WM_USER + 5)
            return true;
    }
    return false;
}

// A step that expects a message box with string `id` and confirms it.
DialogStep ExpectBox(UINT id)
{
    // The id is captured by value because the step runs long after this function has returned.
    return {BoxTemplate, [id](HWND box) {
                EXPECT_EQ(TextOf(GetDlgItem(box, BoxTextId)), LibraryString(id));
                PressKeys({VK_RETURN});
            }};
}

// Sets up clock, contacts and window in this order and takes them down in reverse. Tests store
// their texts after SetUp, when the window already exists, so the list has to read them when it is
// opened.
class ScheduledDialogsTest : public MainWindowTesting {
protected:
    void SetUp() override
    {
        MainWindowTesting::SetUp();
        // S_FALSE, for a thread that already has COM, also passes; it too has to be matched by the
        // CoUninitialize in TearDown.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        SetLocalClock(Now);
        anna_ = AddMobileContact(u"Anna Berg", u"+15550100106");
        bo_ = AddMobileContact(u"Bo Lind", u"+15550100101");
        ASSERT_EQ(CreateInteractive(), S_OK);
    }
    void TearDown() override
    {
        // The window goes first, while COM is still there for whatever it has to release.
        MainWindowTesting::TearDown();
        CoUninitialize();
    }

    // The script must be built before this call, and all checks on the outcome come after it. The
    // exit code is dropped here; the AutoExit test calls Drain itself to see it.
    void OpenList()
    {
        Activate(SchedulePosition);
        Drain();
    }

    DWORD anna_ = 0;
    DWORD bo_ = 0;
};

TEST_F(ScheduledDialogsTest, ANewTextIsStoredAndScheduledAndListedLatestFirst)
{
    // One text before the set clock and one well after it, so that the new text has to be sorted
    // in between.
    StoreScheduled(u"{0A000000-0000-0000-0000-000000000001}", u"Past one", DateValue({2030, 1, 14, 9, 0, 0}),
        ContactBytes({bo_}));
    StoreScheduled(u"{0B000000-0000-0000-0000-000000000002}", u"Far ahead", DateValue({2030, 3, 1, 9, 0, 0}),
        ContactBytes({bo_}));
    DialogScript script({{IDD_SCHEDULED,
                             [&](HWND dialog) {
                                 EXPECT_EQ(RowTexts(dialog), (std::vector<std::u16string>{u"Far ahead", u"Past one"}));
                                 EXPECT_TRUE(TimeNotificationRegistered());
                                 // January 14 is before the clock's January 15, so this text is
                                 // past and struck out; it is still listed.
                                 EXPECT_EQ(DrawnStruckOut(dialog, u"Past one"), true);
                                 EXPECT_EQ(DrawnStruckOut(dialog, u"Far ahead"), false);
                                 PressKeys({VK_F1});
                             }},
        // A new text starts with its first recipient.
        {ChooserTemplate, [](HWND) { PressKeys({VK_RETURN}); }},
        {IDD_SCHEDULED_EDIT,
            [&](HWND dialog) {
                // Each name is followed by a separator, the last one too.
                EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_RECIPIENTS)), u"Anna Berg; ");
                EXPECT_FALSE(LeftSoftKeyEnabled(dialog)) << "no text yet";
                SetFocus(GetDlgItem(dialog, IDC_TEXT));
                user::InjectText(u"See you at noon");
                // Later than now and far from both stored texts, so neither time check refuses it.
                SetPicker(dialog, {2030, 1, 15, 11, 45, 0});
            }},
        {IDD_SCHEDULED_EDIT,
            [&](HWND dialog) {
                // "See you at noon" has 15 characters, spaces included.
                EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_COUNTER)), u"15/160");
                EXPECT_TRUE(LeftSoftKeyEnabled(dialog));
                KeepScreenshot("scheduled-edit");
                PressKeys({VK_F1});
            }},
        {IDD_SCHEDULED, [&](HWND dialog) {
             EXPECT_EQ(RowTexts(dialog),
                 (std::vector<std::u16string>{u"Far ahead", u"See you at noon", u"Past one"}));
             // Row 1 lies between March 1 and January 14. The selection follows the new text and
             // does not stay on the first row.
             EXPECT_EQ(ListView_GetNextItem(GetDlgItem(dialog, IDC_LIST), -1, LVNI_SELECTED), 1)
                 << "the new text is selected";
             KeepScreenshot("scheduled-list");
             // The right soft key opens the menu and the digit picks its third entry, which here
             // ends the dialog.
             PressKeys({VK_F2, '3'});
         }}});
    OpenList();
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(TimeNotificationRegistered()) << "ended with the dialog";

    EXPECT_EQ(StoredKeyNames().size(), 3u);
    // A fresh list reads the registry, so the checks do not lean on what the dialog held in
    // memory.
    ScheduledMessageList list;
    list.Reload();
    // Points into the list above and is good only as long as that is not reloaded.
    const ScheduledMessage* added = nullptr;
    // Searched by its text, because the key of the new text is not known to the test.
    for (std::size_t i = 0; i < list.Count(); ++i) {
        if (std::u16string(list.At(i).Text()) == u"See you at noon")
            added = &list.At(i);
    }
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Time().Value(), DateValue({2030, 1, 15, 11, 45, 0}));
    ASSERT_EQ(added->ContactCount(), 1u);
    EXPECT_EQ(added->ContactAt(0), anna_);
    const auto wakeUp = RegisteredWakeUp();
    ASSERT_TRUE(wakeUp);
    // 11:45 is the earliest time still ahead: the past text is passed over and the one in March
    // comes later.
    EXPECT_EQ(wakeUp->wHour, 11);
    EXPECT_EQ(wakeUp->wMinute, 45);
}

TEST_F(ScheduledDialogsTest, LeavingTheChooserOfANewTextStoresNothing)
{
    // After Escape the script expects the list again at once, so an editor opening in between
    // would not fit the steps.
    DialogScript script({{IDD_SCHEDULED, [](HWND) { PressKeys({VK_F1}); }},
        {ChooserTemplate, [](HWND) { PressKeys({VK_ESCAPE}); }},
        {IDD_SCHEDULED, [](HWND dialog) {
             EXPECT_TRUE(RowTexts(dialog).empty());
             KeepScreenshot("scheduled-list-empty");
             EndDialog(dialog, IDCANCEL);
         }}});
    OpenList();
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(StoredKeyNames().empty());
    EXPECT_FALSE(RegisteredWakeUp());
}

TEST_F(ScheduledDialogsTest, TheEditorRefusesNoRecipientsATimeNotAheadAndATimeTooClose)
{
    // Gives the spacing check a neighbor at 12:00.
    StoreScheduled(u"{0A000000-0000-0000-0000-000000000001}", u"Other", DateValue({2030, 1, 15, 12, 0, 0}),
        ContactBytes({bo_}));
    DialogScript script({{IDD_SCHEDULED, [](HWND) { PressKeys({VK_F1}); }},
        {ChooserTemplate, [](HWND) { PressKeys({VK_RETURN}); }},
        {IDD_SCHEDULED_EDIT,
            [](HWND dialog) {
                SetDlgItemTextW(dialog, IDC_TEXT, u"Hello");
                // The current minute is not ahead of now.
                SetPicker(dialog, {2030, 1, 15, 9, 0, 0});
                PressKeys({VK_F1});
            }},
        ExpectBox(IDS_ERR_TIME_PAST),
        {IDD_SCHEDULED_EDIT,
            [](HWND dialog) {
                // After the message the focus is on the field that caused the refusal.
                EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_SEND_TIME));
                // The same minute as the stored text. It is ahead of now, so only the distance can
                // be at fault.
                SetPicker(dialog, {2030, 1, 15, 12, 0, 0});
                PressKeys({VK_F1});
            }},
        {BoxTemplate,
            [](HWND box) {
                std::u16string expected(256, u'\0');
                // swprintf returns the length without the terminator, and the buffer is cut to it;
                // otherwise the leftover zeros would make the comparison fail.
                expected.resize(static_cast<std::size_t>(
                    swprintf(expected.data(), expected.size(), LibraryString(IDS_ERR_TOO_CLOSE).c_str(), 60)));
                EXPECT_EQ(TextOf(GetDlgItem(box, BoxTextId)), expected);
                PressKeys({VK_RETURN});
            }},
        {IDD_SCHEDULED_EDIT,
            [](HWND dialog) {
                SetPicker(dialog, {2030, 1, 15, 12, 1, 0});
                // Menu, "Remove all recipients".
                PressKeys({VK_F2, '2'});
            }},
        {IDD_SCHEDULED_EDIT,
            [](HWND dialog) {
                EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_RECIPIENTS)), LibraryString(IDS_NO_RECIPIENTS));
                EXPECT_FALSE(LeftSoftKeyEnabled(dialog));
                // The soft key is disabled without recipients, so the command is posted to reach
                // the check behind it.
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            }},
        ExpectBox(IDS_ERR_NO_RECIPIENTS),
        {IDD_SCHEDULED_EDIT, [](HWND dialog) {
             EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_RECIPIENTS));
             PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
         }},
        {IDD_SCHEDULED, [](HWND dialog) {
             // None of the refused attempts left a row, and the cancelled text is gone.
             EXPECT_EQ(RowTexts(dialog), std::vector<std::u16string>{u"Other"});
             EndDialog(dialog, IDCANCEL);
         }}});
    OpenList();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(StoredKeyNames().size(), 1u);
}

TEST_F(ScheduledDialogsTest, TenStoredTextsPastOnesIncludedLeaveNoRoomForAnother)
{
    // The days run from January 10 to 19, so the first five texts are before the clock's January
    // 15 and still count towards the limit.
    for (int i = 0; i < 10; ++i) {
        // A key name has 38 characters, and one more is needed for the terminator.
        WCHAR key[39] = {};
        swprintf(key, 39, u"{0A0000%02d-0000-0000-0000-000000000001}", i);
        StoreScheduled(key, u"Text", DateValue({2030, 1, 10 + i, 9, 0, 0}), ContactBytes({bo_}));
    }
    // The message follows at once, before the chooser: the limit is checked before a recipient is
    // asked for.
    DialogScript script({{IDD_SCHEDULED, [](HWND) { PressKeys({VK_F1}); }},
        {BoxTemplate,
            [](HWND box) {
                std::u16string expected(256, u'\0');
                expected.resize(static_cast<std::size_t>(
                    swprintf(expected.data(), expected.size(), LibraryString(IDS_ERR_TOO_MANY).c_str(), 10)));
                EXPECT_EQ(TextOf(GetDlgItem(box, BoxTextId)), expected);
                PressKeys({VK_RETURN});
            }},
        {IDD_SCHEDULED, [](HWND dialog) { EndDialog(dialog, IDCANCEL); }}});
    OpenList();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(StoredKeyNames().size(), 10u);
}

TEST_F(ScheduledDialogsTest, EditingKeepsTheKeyAndAnUnchangedTextIsNotSavedAgain)
{
    const std::u16string key = u"{0A000000-0000-0000-0000-000000000001}";
    StoreScheduled(key, u"Old text", DateValue({2030, 1, 15, 12, 0, 0}), ContactBytes({bo_}));
    DialogScript script({{IDD_SCHEDULED, [](HWND) { PressKeys({VK_RETURN}); }},
        {IDD_SCHEDULED_EDIT,
            [](HWND dialog) {
                EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_TEXT)), u"Old text");
                EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_RECIPIENTS)), u"Bo Lind; ");
                // OK without a change: nothing is saved and nothing scheduled.
                PressKeys({VK_F1});
            }},
        {IDD_SCHEDULED,
            [](HWND) {
                // The stored text is still ahead, so a save would have registered a wake-up. Its
                // absence shows that OK saved nothing.
                EXPECT_FALSE(RegisteredWakeUp());
                PressKeys({VK_RETURN});
            }},
        {IDD_SCHEDULED_EDIT,
            [](HWND dialog) {
                // Its own time passes the spacing check.
                SetDlgItemTextW(dialog, IDC_TEXT, u"New text");
                PressKeys({VK_F1});
            }},
        {IDD_SCHEDULED, [](HWND dialog) {
             EXPECT_EQ(RowTexts(dialog), std::vector<std::u16string>{u"New text"});
             EndDialog(dialog, IDCANCEL);
         }}});
    OpenList();
    EXPECT_TRUE(script.Finished());
    // The same single key means that the text was rewritten in place and not stored a second time.
    EXPECT_EQ(StoredKeyNames(), std::vector<std::u16string>{key});
    EXPECT_TRUE(RegisteredWakeUp());
}

TEST_F(ScheduledDialogsTest, DeleteAndDeleteAllRemoveTheTextsAndTheirWakeUp)
{
    // Sorted latest first, the rows are "Latest", "Later" and "Sooner", so the row with index 2 is
    // the text due next.
    StoreScheduled(u"{0A000000-0000-0000-0000-000000000001}", u"Later", DateValue({2030, 1, 15, 14, 0, 0}),
        ContactBytes({bo_}));
    StoreScheduled(u"{0B000000-0000-0000-0000-000000000002}", u"Sooner", DateValue({2030, 1, 15, 10, 0, 0}),
        ContactBytes({bo_}));
    StoreScheduled(u"{0C000000-0000-0000-0000-000000000003}", u"Latest", DateValue({2030, 1, 16, 10, 0, 0}),
        ContactBytes({bo_}));
    DialogScript script({{IDD_SCHEDULED,
                             [](HWND dialog) {
                                 // The first row, the latest text, is selected.
                                 ListView_SetItemState(GetDlgItem(dialog, IDC_LIST), 2, LVIS_SELECTED | LVIS_FOCUSED,
                                     LVIS_SELECTED | LVIS_FOCUSED);
                                 PressKeys({VK_F2, '1'});
                             }},
        {IDD_SCHEDULED,
            [](HWND dialog) {
                EXPECT_EQ(RowTexts(dialog), (std::vector<std::u16string>{u"Latest", u"Later"}));
                // With the 10:00 text deleted, the wake-up has to move on to 14:00 on the same
                // day; the text of January 16 comes after that. The pointer test keeps a missing
                // wake-up from being read.
                const auto wakeUp = RegisteredWakeUp();
                EXPECT_TRUE(wakeUp && wakeUp->wHour == 14);
                PressKeys({VK_F2, '2'});
            }},
        {IDD_SCHEDULED, [](HWND dialog) {
             // Deleting all goes straight back to the list; the script has no step for a question
             // in between.
             EXPECT_TRUE(RowTexts(dialog).empty());
             EndDialog(dialog, IDCANCEL);
         }}});
    OpenList();
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(StoredKeyNames().empty());
    EXPECT_FALSE(RegisteredWakeUp());
}

TEST_F(ScheduledDialogsTest, WithAutoExitTheProgramClosesHoweverTheListEnds)
{
    // Set in memory because the fixture has already created the window.
    App.MainWindow.Settings.AutoExit = TRUE;
    DialogScript script({{IDD_SCHEDULED, [](HWND) { PressKeys({VK_F2, '3'}); }}});
    Activate(SchedulePosition);
    // The list is left without any change, and the program still closes, unlike a cancelled
    // missed-call dialog.
    EXPECT_EQ(Drain(), std::optional<int>(18));
    EXPECT_TRUE(script.Finished());
}

TEST_F(ScheduledDialogsTest, AChangeOfTheDeviceTimeRedrawsTheList)
{
    StoreScheduled(u"{0A000000-0000-0000-0000-000000000001}", u"Soon", DateValue({2030, 1, 15, 9, 1, 0}),
        ContactBytes({bo_}));
    DialogScript script({{IDD_SCHEDULED,
                             [](HWND dialog) {
                                 EXPECT_EQ(DrawnStruckOut(dialog, u"Soon"), false);
                                 // The clock is moved before the time state is written, as the
                                 // redraw compares with the clock. 9:02 puts the 9:01 text in the
                                 // past.
                                 SetLocalClock({2030, 1, 15, 9, 2, 0});
                                 EXPECT_EQ(notify::WriteTimeState(device::NowMicros()), 0);
                             }},
        {IDD_SCHEDULED, [](HWND dialog) {
             // Nothing was pressed or stored in between, so the new look can only come from the
             // change of time.
             EXPECT_EQ(DrawnStruckOut(dialog, u"Soon"), true);
             KeepScreenshot("scheduled-list-past");
             EndDialog(dialog, IDCANCEL);
         }}});
    OpenList();
    EXPECT_TRUE(script.Finished());
}

}  // namespace
}  // namespace nimbrel::test
