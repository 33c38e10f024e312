// The backup feature's dialogs as the user goes through them: the choice of
// operation, the options, the file, the run, and what is offered after it.
#include "BackupTesting.h"
#include "BackupUi.h"
#include "Exe/app/DialogScript.h"
#include "Exe/app/MainWindowTesting.h"
#include "app/AppGlobals.h"
#include "app/features/FeatureItems.h"
#include "app/framework/ModalDialog.h"
#include "backup/BackupMenuDialog.h"
#include "backup/BackupOptionsDialog.h"
#include "kernel/Unicode.h"
#include "controls/DialogAccess.h"
#include "device/Config.h"
#include "resources/resource.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

constexpr int BackupFeatureRow = 5;
// The soft keys of a Yes/No box.
constexpr UINT Yes = VK_F1;
constexpr UINT No = VK_F2;

// An action that runs once per dialog it is given.
BackupUi::Action Once(std::function<void(HWND)> act)
{
    auto done = std::make_shared<HWND>(nullptr);
    return [act, done](HWND dialog) {
        if (*done == dialog)
            return;
        *done = dialog;
        act(dialog);
    };
}

void Command(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// A command that may open a dialog of its own: posted, since the idle hook
// that runs the actions does not run again inside them.
void Post(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// The menu dialog runs the row `row` once, then is closed when it comes
// back to the front.
BackupUi::Action ChooseRowThenClose(int row)
{
    auto chosen = std::make_shared<bool>(false);
    return [row, chosen](HWND dialog) {
        if (*chosen) {
            Post(dialog, IDCANCEL);
            return;
        }
        *chosen = true;
        const HWND list = GetDlgItem(dialog, IDC_LIST);
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SetFocus(list);
        user::PressKey(VK_RETURN);
    };
}

BackupUi::Action Confirm()
{
    return Once([](HWND dialog) { Post(dialog, IDOK); });
}

// Runs the options dialog over the main window with `act` once it shows;
// the message boxes it asks are answered in turn. Their texts.
std::vector<std::u16string> RunOptions(BackupOptions& options, std::function<void(HWND)> act, std::deque<UINT> answers = {})
{
    BackupUi ui({{IDD_BACKUP_OPTIONS, Once(std::move(act))}}, std::move(answers));
    BackupOptionsDialog dialog(options);
    EXPECT_NE(RunModalDialog(App.MainWindow.Window, IDD_BACKUP_OPTIONS, dialog), -1);
    return ui.Boxes();
}

class DialogsTest : public MainWindowTesting {
protected:
    void SetUp() override
    {
        MainWindowTesting::SetUp();
        ASSERT_EQ(CreateInteractive(), S_OK);
        std::filesystem::create_directories(device_.FileSystem() / "My Documents");
        Seed(SmsFolder::Inbox, u"+15550100101", u"Ann", u"hello", UtcMicros(2026, 3, 1, 9, 0));
        Seed(SmsFolder::Sent, u"+15550100102", u"Bob", u"bye", UtcMicros(2026, 3, 2, 9, 0));
    }

    // Runs the backup feature from the main window's list as the user does.
    void RunFeature() { ASSERT_EQ(FeatureItems[BackupFeatureRow]->Run(List()), S_OK); }

    std::filesystem::path Host(const char* name) const { return device_.FileSystem() / "My Documents" / name; }
};

TEST_F(DialogsTest, ABackupOffersTheFileByMailAndYesComposesItAndCloses)
{
    BackupUi ui({{IDD_BACKUP, ChooseRowThenClose(0)}, {IDD_BACKUP_OPTIONS, Confirm()},
                    {controls::kSaveFileTemplateId, Confirm()}},
        {Yes});
    RunFeature();
    EXPECT_TRUE(std::filesystem::exists(Host("Nimbrel Backup.nbk")));
    EXPECT_EQ(ui.Boxes(), std::vector<std::u16string>{LibraryString(IDS_ASK_MAIL_FILE)});
    const auto composed = RequestsOf("compose");
    ASSERT_EQ(composed.size(), 1u);
    const auto& fields = composed[0].fields;
    EXPECT_EQ(fields["pszSubject"], nlohmann::json(kernel::ToUtf8(LibraryString(IDS_MAIL_FILE_SUBJECT))));
    EXPECT_EQ(fields["pszAttachments"], nlohmann::json::array({"\\My Documents\\Nimbrel Backup.nbk"}));
    EXPECT_EQ(fields["pszTo"], nullptr);
}

TEST_F(DialogsTest, NoToTheMailLeavesTheBackupDialogOpen)
{
    // The menu comes back after the run and is closed by the script's
    // second visit: the run did not end it.
    BackupUi ui({{IDD_BACKUP, ChooseRowThenClose(2)}, {IDD_BACKUP_OPTIONS, Confirm()},
                    {controls::kSaveFileTemplateId, Confirm()}},
        {No});
    RunFeature();
    EXPECT_TRUE(std::filesystem::exists(Host("Nimbrel Export.csv")));
    EXPECT_EQ(ui.Boxes().size(), 1u);
    EXPECT_TRUE(RequestsOf("compose").empty());
}

TEST_F(DialogsTest, CancellingTheOptionsOrTheFileChangesNothing)
{
    for (const WORD cancelled : {WORD(IDD_BACKUP_OPTIONS), controls::kSaveFileTemplateId}) {
        std::map<WORD, BackupUi::Action> actions{{IDD_BACKUP, ChooseRowThenClose(0)}, {IDD_BACKUP_OPTIONS, Confirm()}};
        actions[cancelled] = Once([](HWND dialog) { Post(dialog, IDCANCEL); });
        BackupUi ui(actions);
        RunFeature();
        EXPECT_FALSE(std::filesystem::exists(Host("Nimbrel Backup.nbk")));
        EXPECT_TRUE(ui.Boxes().empty());
    }
}

TEST_F(DialogsTest, TheOptionsShowTheOperationsExtraChoiceAndRefuseNoFolder)
{
    BackupOptions options;
    struct Seen {
        bool extraVisible;
        std::u16string extraText;
        bool okWithBoth;
        bool okWithNone;
    };
    std::vector<Seen> seen;
    const auto look = [&](HWND dialog) {
        Seen s;
        s.extraVisible = IsWindowVisible(GetDlgItem(dialog, IDC_EXTRA_OPTION));
        s.extraText = TextOf(GetDlgItem(dialog, IDC_EXTRA_OPTION));
        s.okWithBoth = LeftSoftKeyEnabled(dialog);
        // Unticking both folders greys OK, and OK then does nothing.
        for (const int box : {IDC_INCLUDE_INBOX, IDC_INCLUDE_SENT}) {
            SendDlgItemMessageW(dialog, box, BM_SETCHECK, BST_UNCHECKED, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(box, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, box)));
        }
        s.okWithNone = LeftSoftKeyEnabled(dialog);
        Command(dialog, IDOK);
        seen.push_back(s);
        // Only Sent, and the extra option ticked.
        SendDlgItemMessageW(dialog, IDC_INCLUDE_SENT, BM_SETCHECK, BST_CHECKED, 0);
        SendDlgItemMessageW(dialog, IDC_EXTRA_OPTION, BM_SETCHECK, BST_CHECKED, 0);
        Command(dialog, IDOK);
    };
    for (const auto operation : {BackupOperation::Backup, BackupOperation::Export}) {
        options = BackupOptions{};
        options.operation = operation;
        RunOptions(options, look);
        EXPECT_FALSE(options.includeInbox);
        EXPECT_TRUE(options.includeSent);
        EXPECT_EQ(options.deleteAfter, operation == BackupOperation::Backup);
        EXPECT_FALSE(options.emptyBeforeRestore && operation == BackupOperation::Export);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].extraVisible);
    EXPECT_EQ(seen[0].extraText, LibraryString(IDS_OPTION_DELETE_AFTER));
    EXPECT_FALSE(seen[1].extraVisible) << "an export has no extra option";
    for (const auto& s : seen) {
        EXPECT_TRUE(s.okWithBoth);
        EXPECT_FALSE(s.okWithNone);
    }
}

TEST_F(DialogsTest, ARestoreThatEmptiesAsksFirstAndNoKeepsTheOptionsOpen)
{
    BackupOptions options;
    options.operation = BackupOperation::Restore;
    // OK twice: the first question is answered No, the second Yes. OK is
    // pressed again only once the question before has been answered.
    std::size_t posted = 0;
    BackupUi* running = nullptr;
    std::vector<std::u16string> boxes;
    {
        BackupUi ui({{IDD_BACKUP_OPTIONS, [&](HWND dialog) {
                         if (!running || running->Boxes().size() < posted)
                             return;
                         EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_EXTRA_OPTION)),
                             LibraryString(IDS_OPTION_EMPTY_BEFORE));
                         ++posted;
                         Post(dialog, IDOK);
                     }}},
            {No, Yes});
        running = &ui;
        BackupOptionsDialog dialog(options);
        EXPECT_EQ(RunModalDialog(App.MainWindow.Window, IDD_BACKUP_OPTIONS, dialog), IDOK);
        boxes = ui.Boxes();
    }
    EXPECT_EQ(posted, 2u) << "No kept the dialog open";
    EXPECT_EQ(boxes, (std::vector<std::u16string>{LibraryString(IDS_CONFIRM_EMPTY), LibraryString(IDS_CONFIRM_EMPTY)}));
    EXPECT_TRUE(options.emptyBeforeRestore);
    EXPECT_FALSE(options.deleteAfter);
}

TEST_F(DialogsTest, ARestoreOnThePhoneAsksThePathAsTextAndSwitchesToTheTexts)
{
    {
        SmsStore store(App.MainWindow.Settings);
        ASSERT_EQ(store.Open(), S_OK);
        ASSERT_EQ(WriteBackup(store, u"\\My Documents\\Nimbrel Backup.nbk", true, true, u"Xo3fWj_aNcVt"), S_OK);
    }
    std::u16string offered;
    BackupUi ui({{IDD_BACKUP, ChooseRowThenClose(1)}, {IDD_BACKUP_OPTIONS, Confirm()},
        {IDD_TEXT_ENTRY, Once([&](HWND dialog) {
             offered = TextOf(GetDlgItem(dialog, IDC_TEXT));
             Post(dialog, IDOK);
         })}},
        {Yes});
    RunFeature();
    EXPECT_EQ(offered, u"\\My Documents\\Nimbrel Backup.nbk");
    EXPECT_EQ(ui.Boxes(), std::vector<std::u16string>{LibraryString(IDS_CONFIRM_EMPTY)});
    const auto switched = RequestsOf("switch-account");
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(FolderTexts(SmsFolder::Inbox).size(), 1u) << "emptied, then restored";
    EXPECT_EQ(FolderTexts(SmsFolder::Sent).size(), 1u);
}

TEST_F(DialogsTest, WithAutoExitTheProgramClosesAfterTheBackupDialogHoweverItEnded)
{
    App.MainWindow.Settings.AutoExit = TRUE;
    {
        BackupUi ui({{IDD_BACKUP, Once([](HWND dialog) {
            EXPECT_EQ(GetDlgItem(dialog, IDC_LIST) != nullptr, true);
            EXPECT_EQ(ListView_GetItemCount(GetDlgItem(dialog, IDC_LIST)), 3);
            KeepScreenshot("backup-menu");
            Post(dialog, IDCANCEL);
        })}});
        Activate(BackupFeatureRow);
        EXPECT_EQ(Drain(), std::optional<int>(18));
    }
}

TEST_F(DialogsTest, OnAnotherVersionARestoreUsesTheOpenDialog)
{
    device::SetConfig("os.version", "5.2");
    BackupMenuDialog menu;
    WORD shown = 0;
    BackupUi ui({{controls::kOpenFileTemplateId, Once([&](HWND dialog) {
        shown = TemplateOf(dialog);
        Post(dialog, IDCANCEL);
    })}});
    WCHAR path[MAX_PATH] = {};
    EXPECT_EQ(menu.ChooseBackupFile(BackupOperation::Restore, path), E_FAIL);
    EXPECT_EQ(shown, controls::kOpenFileTemplateId);
    EXPECT_EQ(path[0], 0);
}

}  // namespace
}  // namespace nimbrel::test
