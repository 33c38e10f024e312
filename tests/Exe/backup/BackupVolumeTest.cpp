// Backup volumes through the platform's database: what a backup holds comes
// back unchanged, and a file that cannot be read as the backup it should be
// (missing, damaged, another password) is refused at the mount, untouched.
#include "BackupTesting.h"

#include <fstream>
#include <iterator>

#include "backup/BackupRecord.h"
#include "strsafe.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

constexpr LPCWSTR BackupPath = u"\\My Documents\\Nimbrel Backup.nbk";

// A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the volume is opened.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Recreates every record of the volume; the number of records read.
DWORD RestoreAll(BackupVolume& volume, SmsStore& store, HRESULT& result)
{
    DWORD read = 0;
    // Two results are kept apart: a record that cannot be recreated fails the test here, while the
    // outcome of the reading itself goes back to the caller.
    result = volume.ReadRecords([&](const CEPROPVAL* properties, WORD count, bool&) {
        ++read;
        EXPECT_EQ(RestoreRecord(properties, count, true, true, store), S_OK);
    });
    return read;
}

// Deletes by walking the folder and then checks that nothing is left, so that a later comparison
// can only be met by restored messages.
void EmptyFolder(SmsStore& store, SmsFolder folder)
{
    EXPECT_EQ(Walk(store, folder, true, true).result, S_OK);
    EXPECT_TRUE(FolderTexts(folder).empty());
}

class VolumeTest : public BackupTest {
protected:
    // Each text is a case that could get lost on the way: quotes, the full 160 characters, an
    // empty text, characters outside ASCII, and a sent message without any recipient. By time the
    // folders alternate: July Inbox, June Sent, March Inbox, January Sent, December Inbox.
    void SeedTexts()
    {
        Seed(SmsFolder::Inbox, u"+15550100101", u"Ann", u"Meet at \"the\" station", UtcMicros(2026, 3, 1, 9, 15), true);
        Seed(SmsFolder::Inbox, u"+15550100102", u"Bob", std::u16string(160, u'x'), UtcMicros(2026, 7, 4, 23, 59, 30));
        Seed(SmsFolder::Inbox, u"+15550100101", u"Ann", u"", UtcMicros(2025, 12, 31, 5, 0));
        Seed(SmsFolder::Sent, u"+15550100103", u"Cy Dee", u"On my way \u00e9\u4e2d", UtcMicros(2026, 6, 1, 12, 0), true);
        const auto noRecipient = Seed(SmsFolder::Sent, u"+15550100104", u"", u"Draft-like", UtcMicros(2026, 1, 2, 3, 4));
        RemoveRecipients(noRecipient);
    }
};

// A full round trip: snapshot, backup, emptying of both folders, restore, and a second snapshot
// that must equal the first.
TEST_F(VolumeTest, RestoreGivesBackEveryTextWithItsFolderTimeAndReadFlag)
{
    SeedTexts();
    const auto before = SavedTexts();
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(WriteBackup(store_, BackupPath), S_OK);

    EmptyFolder(store_, SmsFolder::Inbox);
    EmptyFolder(store_, SmsFolder::Sent);

    BackupVolume volume;
    ASSERT_EQ(volume.Open(BackupPath, BackupOperation::Restore, u"pw"), S_OK);
    DWORD count = 0;
    ASSERT_EQ(volume.CountRecords(count), S_OK);
    EXPECT_EQ(count, 5u);
    // Starts as a failure, so the S_OK expected below must come from the reading.
    HRESULT result = E_FAIL;
    EXPECT_EQ(RestoreAll(volume, store_, result), 5u);
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(volume.Close(), S_OK);
    EXPECT_EQ(SavedTexts(), before);
}

TEST_F(VolumeTest, RecordsAreReadNewestFirstAcrossFolders)
{
    SeedTexts();
    ASSERT_EQ(WriteBackup(store_, BackupPath), S_OK);
    BackupVolume volume;
    ASSERT_EQ(volume.Open(BackupPath, BackupOperation::Restore, u"pw"), S_OK);
    std::vector<ULONGLONG> times;
    ASSERT_EQ(volume.ReadRecords([&](const CEPROPVAL* properties, WORD count, bool&) {
        const auto record = BackupRecord::FromProperties(properties, count);
        ASSERT_TRUE(record.hasTime);
        // The two halves of the FILETIME are joined into one 64-bit number, which makes the times
        // comparable.
        times.push_back((static_cast<ULONGLONG>(record.localTime.dwHighDateTime) << 32) |
                        record.localTime.dwLowDateTime);
    }),
        S_OK);
    ASSERT_EQ(times.size(), 5u);
    // Newest first means ascending when walked from the back.
    EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend()));
}

// Of five records only two are handed over. Stopping on request is no failure, so the result stays
// S_OK.
TEST_F(VolumeTest, TheActionCanStopTheReading)
{
    SeedTexts();
    ASSERT_EQ(WriteBackup(store_, BackupPath), S_OK);
    BackupVolume volume;
    ASSERT_EQ(volume.Open(BackupPath, BackupOperation::Restore, u"pw"), S_OK);
    int calls = 0;
    EXPECT_EQ(volume.ReadRecords([&](const CEPROPVAL*, WORD, bool& stop) { stop = ++calls == 2; }), S_OK);
    EXPECT_EQ(calls, 2);
}

// The second backup holds only the two Sent messages. Had it been added to the first one, the
// count would be seven.
TEST_F(VolumeTest, ABackupReplacesAnExistingFile)
{
    SeedTexts();
    ASSERT_EQ(WriteBackup(store_, BackupPath), S_OK);
    ASSERT_EQ(WriteBackup(store_, BackupPath, false, true), S_OK);
    BackupVolume volume;
    ASSERT_EQ(volume.Open(BackupPath, BackupOperation::Restore, u"pw"), S_OK);
    DWORD count = 0;
    ASSERT_EQ(volume.CountRecords(count), S_OK);
    EXPECT_EQ(count, 2u);
}

// Both forms of a missing time are refused: no time at all, and a SYSTEMTIME of zeros, whose month
// 0 is no valid date.
TEST_F(VolumeTest, AMessageWithoutATimeIsNotWritten)
{
    BackupVolume volume;
    ASSERT_EQ(volume.Open(BackupPath, BackupOperation::Backup, u"pw"), S_OK);
    MessageRecord record;
    record.text = u"no time";
    EXPECT_EQ(volume.WriteRecord(record), E_FAIL);
    const SYSTEMTIME zeroed{};
    record.time = &zeroed;
    EXPECT_EQ(volume.WriteRecord(record), E_FAIL);
}

// How a file is spoiled before it is opened for a restore.
enum class Spoil { None, Missing, Flip, Truncate, Text, Directory };

// One attempt to open a volume: how the good backup is spoiled first, the arguments for Open, and
// the result expected from it.
struct OpenCase {
    std::string name;
    Spoil spoil;
    std::u16string path;
    BackupOperation operation;
    std::u16string password;
    HRESULT expected;
};

class OpenTest : public VolumeTest, public ::testing::WithParamInterface<OpenCase> {};

// Every case starts from a good backup written with the password "pw". The variable bytes follows
// what the file should hold, spoiled or not, and is compared with the file after the refused Open.
TEST_P(OpenTest, RefusedWithAClearResultAndTheFileUntouched)
{
    const OpenCase& c = GetParam();
    SeedTexts();
    ASSERT_EQ(WriteBackup(store_, BackupPath), S_OK);
    const auto file = HostPath(u"Nimbrel Backup.nbk");
    std::string bytes = ReadBytes(file);
    switch (c.spoil) {
    case Spoil::None:
        break;
    case Spoil::Missing:
        std::filesystem::remove(file);
        break;
    case Spoil::Flip:
        // Inverts a single bit in the middle of the file and keeps its length.
        bytes[bytes.size() / 2] ^= 0x20;
        break;
    case Spoil::Truncate:
        bytes.resize(bytes.size() - 17);
        break;
    case Spoil::Text:
        // Stands in for an export file: the two bytes of the UTF-16 mark followed by a quoted
        // field.
        bytes = "\xFF\xFE\"Date\"\t\r\n";
        break;
    case Spoil::Directory:
        // Creates a folder under another name, so the backup file itself stays as written.
        std::filesystem::create_directories(HostPath(u"folder.nbk"));
        break;
    }
    // Only the cases that changed bytes write the file again.
    if (c.spoil != Spoil::None && c.spoil != Spoil::Missing && c.spoil != Spoil::Directory)
        WriteBytes(file, bytes);

    BackupVolume volume;
    EXPECT_EQ(volume.Open(c.path.c_str(), c.operation, c.password.c_str()), c.expected);
    EXPECT_FALSE(volume.IsOpen());
    // After a refused Open the volume counts as closed, and closing it again is no error.
    EXPECT_EQ(volume.Close(), S_OK) << "nothing to unmount";
    // The removed file cannot be compared: bytes still holds its former content.
    if (c.spoil != Spoil::Missing) {
        EXPECT_EQ(ReadBytes(file), bytes);
    }
}

const std::u16string Path = BackupPath;

// The password of 40 characters has a result of its own, since it does not fit the buffer it is
// copied to. That case asks for a backup onto the existing file, which must not be replaced or
// shortened.
INSTANTIATE_TEST_SUITE_P(Volume, OpenTest,
    ::testing::Values(OpenCase{"empty path", Spoil::None, u"", BackupOperation::Restore, u"pw", E_FAIL},
        OpenCase{"export is no volume operation", Spoil::None, Path, BackupOperation::Export, u"pw", E_INVALIDARG},
        OpenCase{"missing file", Spoil::Missing, Path, BackupOperation::Restore, u"pw", E_FAIL},
        OpenCase{"another password", Spoil::None, Path, BackupOperation::Restore, u"Xo3fWj_aNcVt", E_FAIL},
        OpenCase{"damaged file", Spoil::Flip, Path, BackupOperation::Restore, u"pw", E_FAIL},
        OpenCase{"truncated file", Spoil::Truncate, Path, BackupOperation::Restore, u"pw", E_FAIL},
        OpenCase{"an export file", Spoil::Text, Path, BackupOperation::Restore, u"pw", E_FAIL},
        OpenCase{"backup onto a folder", Spoil::Directory, u"\\My Documents\\folder.nbk", BackupOperation::Backup,
            u"pw", E_FAIL},
        OpenCase{"backup outside the file system", Spoil::None, u"\\..\\escape.nbk", BackupOperation::Backup, u"pw",
            E_FAIL},
        OpenCase{"password of 40 characters", Spoil::None, Path, BackupOperation::Backup, std::u16string(40, u'p'),
            STRSAFE_E_INSUFFICIENT_BUFFER}),
    NameOfCase());

// The longest password allowed, one character below the refused case above. It has to work for
// writing and for opening again.
TEST_F(VolumeTest, APasswordOf39CharactersIsUsable)
{
    SeedTexts();
    const std::u16string password(BackupVolume::MaximumPasswordLength, u'p');
    ASSERT_EQ(WriteBackup(store_, BackupPath, true, true, password.c_str()), S_OK);
    BackupVolume volume;
    EXPECT_EQ(volume.Open(BackupPath, BackupOperation::Restore, password.c_str()), S_OK);
}

}  // namespace
}  // namespace nimbrel::test
