// A volume written, unmounted, mounted again and read back: the backup's own
// sequence of calls, every value type, the creation dispositions, replacing
// a volume and several databases in one volume.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "VolumeFixture.h"
#include "cedb/KeyDerivation.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

constexpr char16_t BackupPath[] = u"\\My Documents\\Nimbrel Backup.nbk";
constexpr char16_t Password[] = u"Xo3fWj_aNcVt";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string and
// no error, so a caller that looks for missing text must first check that something was read.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks for the text as its UTF-16 units lie in memory, two bytes per unit. The length comes from
// the string and not from a terminator. An empty text would be found in any bytes, so the check
// means something only for real text.
bool Contains(const std::string& bytes, const std::u16string& text)
{
    const std::string needle(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    return bytes.find(needle) != std::string::npos;
}

struct Message {
    LONG folder;
    std::uint64_t time;
    std::u16string text;
    BOOL read;
};

// WriteBackup and ReadBackup each do a full mount and unmount of BackupPath, so what one reads
// back has passed through the file and not through state left in memory.
class VolumeRoundTrip : public VolumeTest {
protected:
    // Writes messages into a new backup volume the way the backup does.
    void WriteBackup(const std::vector<Message>& messages)
    {
        CEGUID guid = MustMount(BackupPath, Password, CREATE_ALWAYS);
        CreateMessageDatabase(guid);
        const HANDLE database = Open(guid, u"SMS");
        // Taken by copy: the caller's messages are const, while this copy is writable and stays
        // alive until its record has been written.
        for (auto message : messages) {
            auto values = MessageValues(message.folder, message.time, message.text, message.read);
            EXPECT_NE(CeWriteRecordProps(database, 0, static_cast<WORD>(values.size()), values.data()), 0u);
        }
        EXPECT_TRUE(CloseHandle(database));
        EXPECT_TRUE(CeUnmountDBVol(&guid));
    }

    // The records are handed back after the handle is closed and the volume unmounted. That works
    // because ReadValue holds its strings itself and does not point into a read buffer.
    std::vector<ReadRecord> ReadBackup(const char16_t* password = Password)
    {
        CEGUID guid = MustMount(BackupPath, password, OPEN_EXISTING);
        const HANDLE database = Open(guid, u"SMS");
        auto records = ReadAll(database);
        CloseHandle(database);
        CeUnmountDBVol(&guid);
        return records;
    }
};

TEST_F(VolumeRoundTrip, BackupIsReadBackNewestFirstWithEveryValue)
{
    // The real key derivation cost, as a backup on the device uses it.
    cedb::ResetKeyDerivationCost();
    // Inbox then Sent, each newest first; two Inbox messages and one Sent
    // message share a time and keep the order they were written in.
    const std::vector<Message> messages = {
        {0, 1000, u"inbox newest", 1}, {0, 800, u"inbox tie one", 0}, {0, 800, u"inbox tie two", 1},
        {0, 500, u"inbox oldest", 0},  {1, 900, u"sent newest", 1},   {1, 800, u"sent tie", 1},
        {1, 100, u"", 0},
    };
    WriteBackup(messages);

    CEGUID guid = MustMount(BackupPath, Password, OPEN_EXISTING);
    // An oid of zero asks for the database by name; the open then fills in the id, which is
    // checked below.
    CEOID oid = 0;
    char16_t name[] = u"SMS";
    // CEDB_AUTOINCREMENT moves the handle on to the next record after a read, so reading in a loop
    // walks the whole database.
    const HANDLE database = CeOpenDatabaseInSession(nullptr, &guid, &oid, name, nullptr, CEDB_AUTOINCREMENT, nullptr);
    ASSERT_NE(database, INVALID_HANDLE_VALUE);
    EXPECT_NE(oid, 0u);
    BY_HANDLE_DB_INFORMATION info{};
    // The caller states the structure's version before the call, as the platform requires.
    info.wVersion = BY_HANDLE_DB_INFORMATION_VERSION;
    ASSERT_TRUE(CeGetDBInformationByHandle(database, &info));
    EXPECT_EQ(info.infDatabase.dwNumRecords, messages.size());
    const auto records = ReadAll(database);
    CloseHandle(database);
    CeUnmountDBVol(&guid);

    // Indexes into messages in the order the records should come back, newest first across both
    // folders. The times are 1000 (0), 900 (4), 800 (1, 2 and 5), 500 (3) and 100 (6). The three
    // at 800 stay in written order, so a sort that is not stable would fail here.
    const std::vector<std::size_t> expected = {0, 4, 1, 2, 5, 3, 6};
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Message& message = messages[expected[i]];
        const auto& values = records[i].values;
        // An assertion and not an expectation: the lines below index up to values[7], which must
        // exist.
        ASSERT_EQ(values.size(), 8u) << "record " << i;
        // Integer values are compared as std::int64_t, so the LONG folder and the BOOL read flag
        // are widened first. The time stays unsigned 64-bit, since a different type would not
        // compare equal even with the same number.
        EXPECT_EQ(values[0], (ReadValue{PropFolder, 0, std::int64_t{message.folder}}));
        EXPECT_EQ(values[1], (ReadValue{PropTime, 0, message.time}));
        EXPECT_EQ(values[2], (ReadValue{PropRecipientName, 0, std::u16string(u"Ann Example")}));
        EXPECT_EQ(values[3], (ReadValue{PropRecipientNumber, 0, std::u16string(u"+15550100")}));
        EXPECT_EQ(values[4], (ReadValue{PropSenderName, 0, std::u16string(u"Bob \"B\" Example")}));
        EXPECT_EQ(values[5], (ReadValue{PropSenderNumber, 0, std::u16string(u"+15550199")}));
        EXPECT_EQ(values[6], (ReadValue{PropText, 0, message.text}));
        EXPECT_EQ(values[7], (ReadValue{PropRead, 0, std::int64_t{message.read}}));
    }
}

// Checks for the plain text twice: in the spools while the volume is still being written, and in
// the finished file after the unmount. The same text goes into 50 records, so one record left in
// the clear is enough to fail.
TEST_F(VolumeRoundTrip, NoTextLiesOnTheDiskInTheClear)
{
    std::u16string secret = u"meet me at the old mill at nine";
    CEGUID guid = MustMount(BackupPath, Password, CREATE_ALWAYS);
    CreateMessageDatabase(guid);
    const HANDLE database = Open(guid, u"SMS");
    for (int i = 0; i < 50; ++i) {
        auto values = MessageValues(0, 1000 - i, secret, 0);
        ASSERT_NE(CeWriteRecordProps(database, 0, 8, values.data()), 0u);
    }
    // While the volume is written its records sit in spools that have no
    // name; look at them through this process's open files.
    int spools = 0;
    // On Linux this folder has one link for each open descriptor of the process. A file whose name
    // has been removed still shows its former path as the link's target, which is how the spools
    // are recognised.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // The overload with an error code does not throw, so an entry whose link cannot be read is
        // skipped and the scan goes on.
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (error || target.string().find(".~spool-") == std::string::npos)
            continue;
        ++spools;
        // Opens the descriptor's entry and not the target path: the path no longer leads to a
        // file, while the entry still reaches the contents.
        EXPECT_FALSE(Contains(ReadFile(entry.path()), secret));
    }
    // Without this the loop could match nothing, and the test would pass without having looked at
    // a spool.
    EXPECT_GE(spools, 1);
    CloseHandle(database);
    ASSERT_TRUE(CeUnmountDBVol(&guid));
    const std::string volume = ReadFile(HostPath(BackupPath));
    // An unreadable volume would come back empty and pass the next check for the wrong reason.
    ASSERT_FALSE(volume.empty());
    EXPECT_FALSE(Contains(volume, secret));
}

struct ValueCase {
    std::string name;
    CEPROPVAL value;
};

// The buffers are static because a CEPROPVAL holds just a pointer to a string or blob, and the
// cases are used long after this function has returned. It also lets the lambdas name them without
// a capture.
std::vector<ValueCase> ValueCases()
{
    static char16_t empty[] = u"";
    static char16_t text[] = u"Gr\u00FC\u00DFe \U0001F600 \"quoted\"\ttab";
    // Zeros stand first and in the middle, so code that stopped at a zero byte would lose data.
    // The blob's count is 6.
    static BYTE bytes[] = {0, 1, 2, 0xFF, 0, 0x80};
    std::vector<ValueCase> cases;
    auto add = [&](std::string name, WORD type, auto set) {
        CEPROPVAL value{};
        // A property id has the value's type in its low word and the property's own number, here
        // 40, in the high word.
        value.propid = MAKELONG(type, 40);
        set(value.val);
        cases.push_back({std::move(name), value});
    };
    add("I2Negative", CEVT_I2, [](CEVALUNION& v) { v.iVal = -32768; });
    add("UI2Max", CEVT_UI2, [](CEVALUNION& v) { v.uiVal = 65535; });
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value
    // cannot be written as a plain int literal.
    add("I4Negative", CEVT_I4, [](CEVALUNION& v) { v.lVal = -2147483647 - 1; });
    add("UI4Max", CEVT_UI4, [](CEVALUNION& v) { v.ulVal = 0xFFFFFFFF; });
    add("BoolTrue", CEVT_BOOL, [](CEVALUNION& v) { v.boolVal = TRUE; });
    add("BoolFalse", CEVT_BOOL, [](CEVALUNION& v) { v.boolVal = FALSE; });
    add("R8", CEVT_R8, [](CEVALUNION& v) { v.dblVal = -1.5e300; });
    // Both halves of the time are non-zero and differ, 0x01D9ABCD above 0x12345678, so a lost or
    // swapped half would show.
    add("FileTimeHighBits", CEVT_FILETIME, [](CEVALUNION& v) { v.filetime = FileTime(0x01D9ABCD12345678ULL); });
    add("StringEmpty", CEVT_LPWSTR, [](CEVALUNION& v) { v.lpwstr = empty; });
    add("StringNonAscii", CEVT_LPWSTR, [](CEVALUNION& v) { v.lpwstr = text; });
    add("BlobWithZeros", CEVT_BLOB, [](CEVALUNION& v) { v.blob = {sizeof bytes, bytes}; });
    add("BlobEmpty", CEVT_BLOB, [](CEVALUNION& v) { v.blob = {0, nullptr}; });
    return cases;
}

class ValueTypes : public VolumeRoundTrip, public ::testing::WithParamInterface<ValueCase> {};

// Writes one record with a fixed number and the value under test, then reads it through a second
// mount. The leading number shows that a value of any size, even an empty one, leaves its
// neighbour intact. No password and no sort order are used here.
TEST_P(ValueTypes, ComeBackAsWritten)
{
    CEPROPVAL value = GetParam().value;
    const CEPROPID seq = MAKELONG(CEVT_I4, 1);
    CEGUID guid = MustMount(u"\\values.vol", nullptr, CREATE_NEW);
    CreateDatabase(guid, u"Values", {PropertySpec(seq), PropertySpec(value.propid)}, {});
    HANDLE database = Open(guid, u"Values");
    CEPROPVAL values[2] = {};
    values[0].propid = seq;
    values[0].val.lVal = 7;
    values[1] = value;
    ASSERT_NE(CeWriteRecordProps(database, 0, 2, values), 0u) << GetLastError();
    CloseHandle(database);
    ASSERT_TRUE(CeUnmountDBVol(&guid));

    guid = MustMount(u"\\values.vol", nullptr, OPEN_EXISTING);
    database = Open(guid, u"Values");
    const auto records = ReadAll(database);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].values.size(), 2u);
    EXPECT_EQ(records[0].values[0], (ReadValue{seq, 0, std::int64_t{7}}));
    // ValueOf turns the value that was written into the form ReadAll gives, so strings and blobs
    // are compared by content and not by pointer.
    EXPECT_EQ(records[0].values[1], ValueOf(value));
    CloseHandle(database);
    CeUnmountDBVol(&guid);
}

INSTANTIATE_TEST_SUITE_P(Cedb, ValueTypes, ::testing::ValuesIn(ValueCases()), NameOfCase());

struct DispositionCase {
    std::string name;
    bool fileExists;
    DWORD disposition;
    // 0: a new volume to write; 1: the existing volume, read only; else the error.
    DWORD outcome;
};

// These two share a field with the error codes. That works because neither 0 nor 1 is an error
// that the table below expects.
constexpr DWORD Writes = 0;
constexpr DWORD Reads = 1;

class Dispositions : public VolumeRoundTrip, public ::testing::WithParamInterface<DispositionCase> {};

// Tries one disposition with the file there or not. A refused mount must give the expected error
// and leave the guid marked invalid. A mount that succeeds is then probed to tell a writable new
// volume from the existing one opened for reading.
TEST_P(Dispositions, MountAsThePlatformDoes)
{
    const auto& param = GetParam();
    if (param.fileExists)
        WriteBackup({{0, 1, u"kept", 0}});
    CEGUID guid{};
    const BOOL mounted = Mount(BackupPath, Password, param.disposition, guid);
    if (param.outcome != Writes && param.outcome != Reads) {
        EXPECT_FALSE(mounted);
        EXPECT_EQ(GetLastError(), param.outcome);
        EXPECT_TRUE(CHECK_INVALIDGUID(&guid));
        return;
    }
    ASSERT_TRUE(mounted) << GetLastError();
    if (param.outcome == Writes) {
        // With CREATE_ALWAYS over an existing backup this also shows that the new volume starts
        // empty: the old one already has a message database, and a second one of the same name
        // would be refused.
        EXPECT_NE(CreateMessageDatabase(guid), 0u);
    } else {
        CEDBASEINFOEX info{};
        info.wVersion = CEDBASEINFOEX_VERSION;
        info.dwFlags = CEDB_VALIDNAME;
        info.szDbaseName[0] = u'X';
        // The description is valid, with the zeroed structure ending the one-letter name, so the
        // refusal comes from the volume being read only.
        EXPECT_EQ(CeCreateDatabaseWithProps(&guid, &info, 0, nullptr), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        // The database was created as SMS; opening it in lower case shows that names match without
        // regard to case. The single record is the one written above.
        const HANDLE database = Open(guid, u"sms");
        EXPECT_EQ(ReadAll(database).size(), 1u);
        CloseHandle(database);
    }
    EXPECT_TRUE(CeUnmountDBVol(&guid));
}

INSTANTIATE_TEST_SUITE_P(
    Cedb, Dispositions,
    ::testing::Values(DispositionCase{"CreateNewWhenMissing", false, CREATE_NEW, Writes},
                      DispositionCase{"CreateNewWhenPresent", true, CREATE_NEW, ERROR_FILE_EXISTS},
                      DispositionCase{"CreateAlwaysWhenMissing", false, CREATE_ALWAYS, Writes},
                      DispositionCase{"CreateAlwaysWhenPresent", true, CREATE_ALWAYS, Writes},
                      DispositionCase{"OpenExistingWhenMissing", false, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
                      DispositionCase{"OpenExistingWhenPresent", true, OPEN_EXISTING, Reads},
                      DispositionCase{"OpenAlwaysWhenMissing", false, OPEN_ALWAYS, Writes},
                      DispositionCase{"OpenAlwaysWhenPresent", true, OPEN_ALWAYS, Reads},
                      DispositionCase{"TruncateExisting", true, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
                      DispositionCase{"Zero", false, 0, ERROR_INVALID_PARAMETER}),
    NameOfCase());

// A missing folder gives ERROR_PATH_NOT_FOUND, unlike a missing file in a folder that exists,
// which gives ERROR_FILE_NOT_FOUND in the table above. A path that names a folder gives
// ERROR_ACCESS_DENIED, whether it is to be created or opened.
TEST_F(VolumeRoundTrip, MissingFolderAndFolderPathAreRefused)
{
    CEGUID guid{};
    EXPECT_FALSE(Mount(u"\\No Such Folder\\x.nbk", Password, CREATE_ALWAYS, guid));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(Mount(u"\\No Such Folder\\x.nbk", Password, OPEN_EXISTING, guid));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(Mount(u"\\My Documents", Password, CREATE_ALWAYS, guid));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(Mount(u"\\My Documents", Password, OPEN_EXISTING, guid));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(VolumeRoundTrip, ReplacingKeepsTheOldVolumeWholeUntilTheNewOneIsComplete)
{
    WriteBackup({{0, 3, u"old three", 0}, {0, 2, u"old two", 0}, {0, 1, u"old one", 0}});
    CEGUID fresh = MustMount(BackupPath, Password, CREATE_ALWAYS);
    CreateMessageDatabase(fresh);
    HANDLE database = Open(fresh, u"SMS");
    std::u16string text = u"new";
    auto values = MessageValues(1, 7, text, 1);
    ASSERT_NE(CeWriteRecordProps(database, 0, 8, values.data()), 0u);
    CloseHandle(database);

    // The new volume is still mounted here, with its record written and its database closed, yet a
    // second mount of the same path sees the three old records. Only the unmount below puts the
    // new volume in place, after which one record is found.
    EXPECT_EQ(ReadBackup().size(), 3u);
    ASSERT_TRUE(CeUnmountDBVol(&fresh));
    const auto records = ReadBackup();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Find(PropText)->value, (ReadValue{PropText, 0, text}.value));
    // Nothing but the volume is left in its folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath(u"\\My Documents")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Nimbrel Backup.nbk"});
}

TEST_F(VolumeRoundTrip, SeveralDatabasesInOneVolume)
{
    const CEPROPID number = MAKELONG(CEVT_I4, 1);
    const CEPROPID label = MAKELONG(CEVT_LPWSTR, 2);
    CEGUID guid = MustMount(u"\\two.vol", nullptr, CREATE_NEW);
    const CEOID first = CreateDatabase(guid, u"Numbers", {PropertySpec(number)}, {SortSpec({{number, 0}})});
    const CEOID second = CreateDatabase(guid, u"Labels", {PropertySpec(label)}, {});
    ASSERT_NE(first, second);

    CEDBASEINFOEX again{};
    again.wVersion = CEDBASEINFOEX_VERSION;
    again.dwFlags = CEDB_VALIDNAME;
    // Copies seven characters and no terminator; the zeroed structure supplies it. The name
    // differs from Numbers only in case and still counts as a duplicate.
    std::char_traits<char16_t>::copy(again.szDbaseName, u"numbers", 7);
    EXPECT_EQ(CeCreateDatabaseWithProps(&guid, &again, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DUP_NAME));

    const HANDLE numbers = Open(guid, u"Numbers");
    const HANDLE labels = Open(guid, u"Labels");
    static char16_t texts[3][8] = {u"c", u"a", u"b"};
    for (int i = 0; i < 3; ++i) {
        CEPROPVAL value{};
        value.propid = number;
        // Gives 30, 20, 10, the reverse of the sort order, so the sorted read below cannot pass by
        // returning records as written. The writes alternate between two open databases, which
        // must keep their records apart.
        value.val.lVal = 30 - 10 * i;
        ASSERT_NE(CeWriteRecordProps(numbers, 0, 1, &value), 0u);
        value.propid = label;
        value.val.lpwstr = texts[i];
        ASSERT_NE(CeWriteRecordProps(labels, 0, 1, &value), 0u);
    }
    CloseHandle(numbers);
    CloseHandle(labels);
    ASSERT_TRUE(CeUnmountDBVol(&guid));

    guid = MustMount(u"\\two.vol", nullptr, OPEN_EXISTING);
    // By object id: the name is not looked at.
    CEOID oid = second;
    // The name of the other database, on purpose: if it were used, the read would meet numbers
    // where it expects strings.
    char16_t ignored[] = u"Numbers";
    const HANDLE byOid = CeOpenDatabaseInSession(nullptr, &guid, &oid, ignored, nullptr, CEDB_AUTOINCREMENT, nullptr);
    ASSERT_NE(byOid, INVALID_HANDLE_VALUE);
    std::vector<std::u16string> read;
    for (const auto& record : ReadAll(byOid))
        read.push_back(std::get<std::u16string>(record.values[0].value));
    // Labels has no sort order, so its records come back as written and not as a, b, c.
    EXPECT_EQ(read, (std::vector<std::u16string>{u"c", u"a", u"b"}));
    const HANDLE sorted = Open(guid, u"NUMBERS");
    std::vector<std::int64_t> numbersRead;
    for (const auto& record : ReadAll(sorted))
        numbersRead.push_back(std::get<std::int64_t>(record.values[0].value));
    EXPECT_EQ(numbersRead, (std::vector<std::int64_t>{10, 20, 30}));
    CloseHandle(byOid);
    CloseHandle(sorted);
    CeUnmountDBVol(&guid);
}

TEST_F(VolumeRoundTrip, EmptyVolumeAndEmptyDatabase)
{
    CEGUID guid = MustMount(u"\\empty.vol", Password, CREATE_NEW);
    ASSERT_TRUE(CeUnmountDBVol(&guid));
    guid = MustMount(u"\\empty.vol", Password, OPEN_EXISTING);
    char16_t name[] = u"SMS";
    CEOID oid = 0;
    // A volume with no databases can still be written and mounted; what fails is the open by name,
    // with the same error code as a missing volume file.
    EXPECT_EQ(CeOpenDatabaseInSession(nullptr, &guid, &oid, name, nullptr, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    CeUnmountDBVol(&guid);

    WriteBackup({});
    guid = MustMount(BackupPath, Password, OPEN_EXISTING);
    const HANDLE database = Open(guid, u"SMS");
    BY_HANDLE_DB_INFORMATION info{};
    info.wVersion = BY_HANDLE_DB_INFORMATION_VERSION;
    ASSERT_TRUE(CeGetDBInformationByHandle(database, &info));
    EXPECT_EQ(info.infDatabase.dwNumRecords, 0u);
    // An empty database opens normally. The seek and the read both return 0 and report the lack of
    // records through GetLastError.
    EXPECT_EQ(CeSeekDatabaseEx(database, CEDB_SEEK_BEGINNING, 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    WORD count = 0;
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    EXPECT_EQ(CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    // Even with CEDB_ALLOWREALLOC the failed read leaves the buffer null, so there is nothing for
    // the caller to free.
    EXPECT_EQ(buffer, nullptr);
    CloseHandle(database);
    CeUnmountDBVol(&guid);
}

}  // namespace
}  // namespace nimbrel::test
