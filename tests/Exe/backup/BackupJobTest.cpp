// Whole runs behind the progress dialog, with the real worker thread: what a
// backup, restore or export leaves in the store and in its file, how a
// cancel ends it, and that every failure is told and ends with Cancel.
#include <fstream>
#include <iterator>

#include "BackupTesting.h"
#include "BackupUi.h"
#include "Exe/app/MainWindowTesting.h"
#include "app/AppGlobals.h"
#include "backup/BackupJob.h"
#include "backup/BackupRecord.h"
#include "device/Database.h"
#include "backup/ExportFile.h"
#include "resources/resource.h"
#include "strsafe.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// Device path of the backup, which FailureTest also reaches on the host as device_.FileSystem() /
// "My Documents" / "Nimbrel Backup.nbk".
constexpr LPCWSTR BackupPath = u"\\My Documents\\Nimbrel Backup.nbk";
constexpr LPCWSTR ExportPath = u"\\My Documents\\Nimbrel Export.csv";
// The installation's password when it has set none.
constexpr LPCWSTR DefaultPassword = u"Xo3fWj_aNcVt";

// Fixture for whole runs: a test seeds the store, describes the run with Options, carries it out
// with RunJob, and then compares the file (VolumeTexts) and the store (Texts) with what it
// expects.
class JobTest : public MainWindowTesting {
protected:
    // The base class sets up first. The main window must exist because RunJob hands it to the job
    // as owner, and the folder must exist because a run whose target folder is missing fails.
    void SetUp() override
    {
        MainWindowTesting::SetUp();
        ASSERT_EQ(CreateInteractive(), S_OK);
        std::filesystem::create_directories(device_.FileSystem() / "My Documents");
    }

    // Three received texts and two sent ones, newest first: "in 3" is the
    // newest of the Inbox.
    void SeedTexts()
    {
        // The times of the two folders interleave, so a volume ordered by time cannot be mistaken
        // for one written folder by folder. The quotes in the third text show that it passes
        // through a backup unchanged.
        Seed(SmsFolder::Inbox, u"+15550100101", u"Ann", u"in 1", UtcMicros(2026, 3, 1, 9, 0));
        Seed(SmsFolder::Inbox, u"+15550100102", u"Bob", u"in 2", UtcMicros(2026, 3, 2, 9, 0), true);
        Seed(SmsFolder::Inbox, u"+15550100101", u"Ann", u"in \"3\"", UtcMicros(2026, 3, 3, 9, 0));
        Seed(SmsFolder::Sent, u"+15550100103", u"Cy", u"out 1", UtcMicros(2026, 3, 1, 10, 0), true);
        Seed(SmsFolder::Sent, u"+15550100104", u"Di", u"out 2", UtcMicros(2026, 3, 4, 10, 0), true);
    }

    // Sets only the operation and the path. Everything else keeps the defaults of BackupOptions,
    // and several tests depend on these, for example on both folders being included.
    BackupOptions Options(BackupOperation operation, LPCWSTR path)
    {
        BackupOptions options;
        options.operation = operation;
        StringCchCopyW(options.path, ARRAYSIZE(options.path), path);
        return options;
    }

    // What a run leaves behind once its dialog is gone: the value Run returned, the job's own
    // failure flag, and the message box texts in the order they were shown.
    struct Outcome {
        INT_PTR ended = 0;
        bool failed = false;
        std::vector<std::u16string> boxes;
    };

    // The BackupUi has to be there before Run, since it answers the message boxes that would
    // otherwise wait for a key. The inner block destroys the job before the boxes are collected.
    Outcome RunJob(BackupOptions& options, std::map<WORD, BackupUi::Action> actions = {})
    {
        BackupUi ui(std::move(actions));
        Outcome outcome;
        {
            BackupJob job(options);
            outcome.ended = job.Run(App.MainWindow.Window);
            outcome.failed = job.Failed();
        }
        outcome.boxes = ui.Boxes();
        // Without a box there is no caption to compare, because BackupUi takes the caption from
        // the first box.
        if (!outcome.boxes.empty()) {
            EXPECT_EQ(ui.Caption(), LibraryString(IDS_APP_TITLE));
        }
        return outcome;
    }

    // The texts of the records of a volume, in their order.
    std::vector<std::u16string> VolumeTexts(LPCWSTR path, LPCWSTR password = DefaultPassword)
    {
        std::vector<std::u16string> texts;
        BackupVolume volume;
        EXPECT_EQ(volume.Open(path, BackupOperation::Restore, password), S_OK);
        // The stop flag is left alone, so the reading goes through the whole volume. A record
        // without text counts as an empty string, which keeps the number of entries equal to the
        // number of records.
        volume.ReadRecords([&](const CEPROPVAL* properties, WORD count, bool&) {
            const auto record = BackupRecord::FromProperties(properties, count);
            texts.push_back(record.text ? record.text : u"");
        });
        return texts;
    }

    std::vector<std::u16string> Texts(SmsFolder folder)
    {
        std::vector<std::u16string> texts;
        for (const auto& message : FolderTexts(folder))
            texts.push_back(message.text);
        return texts;
    }
};

using Strings = std::vector<std::u16string>;

TEST_F(JobTest, ABackupStoresBothFoldersNewestFirstAndLeavesTheStore)
{
    SeedTexts();
    auto options = Options(BackupOperation::Backup, BackupPath);
    const auto outcome = RunJob(options);
    EXPECT_EQ(outcome.ended, IDOK);
    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(outcome.boxes.empty());
    // Ordered by time across both folders: 4 March, 3 March, 2 March, then 1 March at 10:00 (Sent)
    // before 1 March at 9:00 (Inbox).
    EXPECT_EQ(VolumeTexts(BackupPath), (Strings{u"out 2", u"in \"3\"", u"in 2", u"out 1", u"in 1"}));
    EXPECT_EQ(Texts(SmsFolder::Inbox).size(), 3u);
    EXPECT_EQ(Texts(SmsFolder::Sent).size(), 2u);
}

// The excluded Sent folder must be missing from the volume and still complete in the store, so
// deleteAfter may reach no further than the folders that were backed up.
TEST_F(JobTest, ABackupWithDeleteAfterDeletesOnlyTheIncludedFolderOnceWritten)
{
    SeedTexts();
    auto options = Options(BackupOperation::Backup, BackupPath);
    options.includeSent = FALSE;
    options.deleteAfter = TRUE;
    const auto outcome = RunJob(options);
    EXPECT_EQ(outcome.ended, IDOK);
    EXPECT_EQ(VolumeTexts(BackupPath), (Strings{u"in \"3\"", u"in 2", u"in 1"}));
    EXPECT_TRUE(Texts(SmsFolder::Inbox).empty());
    EXPECT_EQ(Texts(SmsFolder::Sent), (Strings{u"out 2", u"out 1"}));
}

// The counter of a backup runs per folder: "1/3" is the first of the three Inbox messages, not of
// all five. The cancel arrives while that message is in hand, so it is still written and then
// deleted. The other two stay, and Sent is not begun.
TEST_F(JobTest, CancelDuringTheInboxKeepsTheMessageInHandAndSkipsTheSentFolder)
{
    SeedTexts();
    auto options = Options(BackupOperation::Backup, BackupPath);
    options.deleteAfter = TRUE;
    const auto outcome = RunJob(options, {{IDD_BACKUP_PROGRESS, CancelAtCounter(u"1/3")}});
    EXPECT_EQ(outcome.ended, IDOK) << "a cancel is no failure";
    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(VolumeTexts(BackupPath), Strings{u"in \"3\""});
    EXPECT_EQ(Texts(SmsFolder::Inbox), (Strings{u"in 2", u"in 1"})) << "only the stored message is deleted";
    EXPECT_EQ(Texts(SmsFolder::Sent).size(), 2u);
}

// Six messages are seeded and five can be stored. The sixth must survive deleteAfter, because
// deleting it would lose the only copy, and it does not turn the run into a failure.
TEST_F(JobTest, WithDeleteAfterAMessageThatCannotBeStoredStays)
{
    SeedTexts();
    // A text without a delivery time cannot be given a record time.
    const auto undated = Seed(SmsFolder::Inbox, u"+15550100109", u"", u"undated", UtcMicros(2026, 3, 5, 9, 0));
    // Seed is given a time for each message, so the time is taken away afterwards, directly in the
    // device's database.
    device::Execute("UPDATE mapi_message SET delivery_time = NULL WHERE id = " + std::to_string(undated));
    auto options = Options(BackupOperation::Backup, BackupPath);
    options.deleteAfter = TRUE;
    const auto outcome = RunJob(options);
    EXPECT_EQ(outcome.ended, IDOK);
    EXPECT_EQ(VolumeTexts(BackupPath).size(), 5u);
    EXPECT_EQ(Texts(SmsFolder::Inbox), Strings{u"undated"});
    EXPECT_TRUE(Texts(SmsFolder::Sent).empty());
}

// The two texts added after the backup act as markers. "out 3" is not in the volume and must
// vanish when Sent is emptied. "in 4" must stay, and the Inbox must not receive second copies of
// "in 1" to "in 3".
TEST_F(JobTest, ARestoreWithEmptyingAndOnlySentEmptiesOnlySent)
{
    SeedTexts();
    auto backup = Options(BackupOperation::Backup, BackupPath);
    // Asserted rather than expected, since the rest of the test means nothing without a backup to
    // restore.
    ASSERT_EQ(RunJob(backup).ended, IDOK);
    Seed(SmsFolder::Sent, u"+15550100105", u"Ed", u"out 3", UtcMicros(2026, 3, 5, 10, 0));
    Seed(SmsFolder::Inbox, u"+15550100105", u"Ed", u"in 4", UtcMicros(2026, 3, 5, 9, 0));

    auto restore = Options(BackupOperation::Restore, BackupPath);
    restore.includeInbox = FALSE;
    restore.emptyBeforeRestore = TRUE;
    const auto outcome = RunJob(restore);
    EXPECT_EQ(outcome.ended, IDOK);
    EXPECT_FALSE(outcome.failed);
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_EQ(Texts(SmsFolder::Sent), (Strings{u"out 2", u"out 1"}));
    EXPECT_EQ(Texts(SmsFolder::Inbox), (Strings{u"in 4", u"in \"3\"", u"in 2", u"in 1"}));
}

// A restore counts over the whole volume, hence "2/5", and reads newest first, so the two records
// done are "out 2" and "in "3"". The backup left all five texts in the store. That only these two
// remain shows that the folders were emptied first, although the test leaves emptyBeforeRestore at
// its default.
TEST_F(JobTest, ACancelledRestoreSaysHowFarItGot)
{
    SeedTexts();
    auto backup = Options(BackupOperation::Backup, BackupPath);
    ASSERT_EQ(RunJob(backup).ended, IDOK);
    auto restore = Options(BackupOperation::Restore, BackupPath);
    const auto outcome = RunJob(restore, {{IDD_BACKUP_PROGRESS, CancelAtCounter(u"2/5")}});
    EXPECT_EQ(outcome.ended, IDOK);
    EXPECT_FALSE(outcome.failed);
    WCHAR expected[512] = {};
    // The message takes the number restored and the total, in this order.
    StringCchPrintfW(expected, ARRAYSIZE(expected), LibraryString(IDS_RESTORE_STOPPED).c_str(), 2, 5);
    EXPECT_EQ(outcome.boxes, Strings{expected});
    EXPECT_EQ(Texts(SmsFolder::Sent), Strings{u"out 2"});
    EXPECT_EQ(Texts(SmsFolder::Inbox), Strings{u"in \"3\""});
}

// A volume accepts a text of 161 characters, but the restore cannot recreate it as a message. The
// run still ends with IDOK, restores the text that fits and reports one text as left out.
TEST_F(JobTest, ARestoreSaysHowManyTextsItCouldNotRecreate)
{
    {
        // The block ends the volume's life before the job opens the same file. The record holds
        // only pointers, so the time and the long text are locals that outlive the writes.
        BackupVolume volume;
        ASSERT_EQ(volume.Open(BackupPath, BackupOperation::Backup, DefaultPassword), S_OK);
        // The third field of SYSTEMTIME is the day of the week, 0 for Sunday, and the fourth is
        // the day: this is 1 March 2026, 9:00.
        const SYSTEMTIME time{2026, 3, 0, 1, 9, 0, 0, 0};
        const std::u16string tooLong(161, u'z');
        MessageRecord record;
        record.time = &time;
        record.text = u"fits";
        ASSERT_EQ(volume.WriteRecord(record), S_OK);
        record.text = tooLong.c_str();
        ASSERT_EQ(volume.WriteRecord(record), S_OK);
        ASSERT_EQ(volume.Close(), S_OK);
    }
    auto restore = Options(BackupOperation::Restore, BackupPath);
    const auto outcome = RunJob(restore);
    EXPECT_EQ(outcome.ended, IDOK);
    WCHAR expected[512] = {};
    StringCchPrintfW(expected, ARRAYSIZE(expected), LibraryString(IDS_RESTORE_INCOMPLETE).c_str(), 1);
    EXPECT_EQ(outcome.boxes, Strings{expected});
    EXPECT_EQ(Texts(SmsFolder::Inbox), Strings{u"fits"});
}

// With no message to write, the file must consist of exactly the mark and the header text.
TEST_F(JobTest, AnExportOfAnEmptyFolderHoldsTheMarkAndTheHeader)
{
    auto options = Options(BackupOperation::Export, ExportPath);
    const auto outcome = RunJob(options);
    EXPECT_EQ(outcome.ended, IDOK);
    // Read in binary mode so that no line end is translated before the bytes are compared.
    std::ifstream in(device_.FileSystem() / "My Documents" / "Nimbrel Export.csv", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::u16string expected = u"\uFEFF" + LibraryString(IDS_EXPORT_HEADER);
    // Each UTF-16 unit takes two bytes, so the expected text is compared as raw memory of twice
    // its length.
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(expected.data()), expected.size() * 2));
}

TEST_F(JobTest, AnExportWritesOneLinePerIncludedMessage)
{
    SeedTexts();
    auto options = Options(BackupOperation::Export, ExportPath);
    options.includeInbox = FALSE;
    const auto outcome = RunJob(options);
    EXPECT_EQ(outcome.ended, IDOK);
    std::ifstream in(device_.FileSystem() / "My Documents" / "Nimbrel Export.csv", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    // Covers the end of a line: the text field, the folder field, the tab that follows even the
    // last field, and the line end.
    EXPECT_NE(text.find(u"\"out 2\"\t\"" + LibraryString(IDS_FOLDER_SENT) + u"\"\t\r\n"), std::u16string::npos);
    EXPECT_NE(text.find(u"\"out 1\""), std::u16string::npos);
    EXPECT_EQ(text.find(u"in 1"), std::u16string::npos);
    EXPECT_EQ(Texts(SmsFolder::Sent).size(), 2u) << "an export deletes nothing";
}

// Runs that fail: each is told with text 288 (after any text of its own),
// ends with Cancel and leaves the store as it was.
enum class Prepare { Nothing, Backup, EmptyBackup, Damaged, OtherPassword };

// One failing run: what to put in place beforehand, the operation and path to run, and the ids of
// the message boxes expected, in the order they appear.
struct FailureCase {
    std::string name;
    Prepare prepare;
    BackupOperation operation;
    std::u16string path;
    std::vector<UINT> boxes;
};

class FailureTest : public JobTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, IsToldAndEndsWithCancel)
{
    const FailureCase& c = GetParam();
    SeedTexts();
    const auto host = device_.FileSystem() / "My Documents" / "Nimbrel Backup.nbk";
    switch (c.prepare) {
    case Prepare::Nothing:
        break;
    case Prepare::Backup:
    // A damaged backup starts as a proper one, so both cases share the run and only this one goes
    // on to change the file.
    case Prepare::Damaged: {
        auto backup = Options(BackupOperation::Backup, BackupPath);
        ASSERT_EQ(RunJob(backup).ended, IDOK);
        if (c.prepare == Prepare::Damaged) {
            // Opening for both input and output keeps the existing content. One byte at offset 200
            // is overwritten and the length stays the same.
            std::fstream file(host, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(200);
            file.put('\x5A');
        }
        break;
    }
    // Opened and closed without a record, the file is a valid volume. The restore can therefore
    // open it and fails only on finding nothing inside, which explains the extra box in this case.
    case Prepare::EmptyBackup: {
        BackupVolume volume;
        ASSERT_EQ(volume.Open(BackupPath, BackupOperation::Backup, DefaultPassword), S_OK);
        ASSERT_EQ(volume.Close(), S_OK);
        break;
    }
    // The job uses the installation's default password, which does not fit this volume.
    case Prepare::OtherPassword: {
        BackupVolume volume;
        ASSERT_EQ(volume.Open(BackupPath, BackupOperation::Backup, u"another one"), S_OK);
        ASSERT_EQ(volume.Close(), S_OK);
        break;
    }
    }
    // Taken after the preparation, so that only what the failing run itself does to the store can
    // make a difference.
    const auto before = SavedTexts();

    auto options = Options(c.operation, c.path.c_str());
    // Both destructive options are on, because the point is that a failing run neither empties the
    // store before a restore nor deletes from it after a backup.
    options.emptyBeforeRestore = TRUE;
    options.deleteAfter = TRUE;
    const auto outcome = RunJob(options);
    EXPECT_EQ(outcome.ended, IDCANCEL);
    EXPECT_TRUE(outcome.failed);
    Strings expected;
    for (const UINT id : c.boxes)
        expected.push_back(LibraryString(id));
    // Comparing the whole list also catches a box too many, a missing one or a wrong order.
    EXPECT_EQ(outcome.boxes, expected);
    EXPECT_EQ(SavedTexts(), before) << "nothing deleted, nothing added";
}

// Only the empty backup has a text of its own before the general one. Restores use the prepared
// file, while the backup and export cases fail on their target path and need no preparation.
INSTANTIATE_TEST_SUITE_P(Job, FailureTest,
    ::testing::Values(
        FailureCase{"restore of a missing file", Prepare::Nothing, BackupOperation::Restore, BackupPath,
            {IDS_ERR_OPERATION}},
        FailureCase{"restore of an empty backup", Prepare::EmptyBackup, BackupOperation::Restore, BackupPath,
            {IDS_ERR_EMPTY_BACKUP, IDS_ERR_OPERATION}},
        FailureCase{"restore of a damaged file", Prepare::Damaged, BackupOperation::Restore, BackupPath,
            {IDS_ERR_OPERATION}},
        FailureCase{"restore with another password", Prepare::OtherPassword, BackupOperation::Restore, BackupPath,
            {IDS_ERR_OPERATION}},
        FailureCase{"backup onto a folder", Prepare::Nothing, BackupOperation::Backup, u"\\My Documents",
            {IDS_ERR_OPERATION}},
        FailureCase{"backup to a missing folder", Prepare::Nothing, BackupOperation::Backup,
            u"\\No Such Folder\\b.nbk", {IDS_ERR_OPERATION}},
        FailureCase{"export to a missing folder", Prepare::Nothing, BackupOperation::Export,
            u"\\No Such Folder\\e.csv", {IDS_ERR_OPERATION}}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
