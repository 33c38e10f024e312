// The export file: the byte-order mark, the header line, and one line per
// message whose quotes cannot break its fields.
#include "BackupTesting.h"

#include <fstream>
#include <iterator>

#include "app/AppGlobals.h"
#include "backup/ExportFile.h"
#include "oleauto.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// Sunday, 1 March 2026, 9:15; the third field is the day of the week.
const SYSTEMTIME Delivered{2026, 3, 0, 1, 9, 15, 0, 0};

// With a buffer size of 0, LoadStringW returns a pointer into the resource itself. That text need
// not end with a null, so the returned length is needed for the copy. An unknown id gives an empty
// string.
std::u16string Library(UINT id)
{
    const WCHAR* text = nullptr;
    const int length = LoadStringW(App.ResourceLibrary, id, reinterpret_cast<LPWSTR>(&text), 0);
    return text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}

// Formats the date by the user's locale, so the expected lines hold under whatever regional
// settings the device has. The caller owns the BSTR, which is copied and then freed.
std::u16string DateOf(const SYSTEMTIME& time)
{
    double date = 0;
    EXPECT_TRUE(SystemTimeToVariantTime(const_cast<SYSTEMTIME*>(&time), &date));
    BSTR text = nullptr;
    EXPECT_EQ(VarBstrFromDate(date, LOCALE_USER_DEFAULT, 0, &text), S_OK);
    std::u16string copy(text ? text : u"");
    SysFreeString(text);
    return copy;
}

// The record holds pointers only. The table fills it with string literals and times at namespace
// scope, which are still valid when the tests run.
struct LineCase {
    std::string name;
    MessageRecord record;
    // The expected line with $D for the date text, $I and $S for the folder
    // names.
    std::u16string expected;
};

std::u16string Expand(std::u16string line)
{
    const std::pair<std::u16string, std::u16string> fills[] = {
        {u"$D", DateOf(Delivered)}, {u"$I", Library(297)}, {u"$S", Library(298)}};
    for (const auto& [mark, value] : fills) {
        // Replaces a mark until none is left. This ends only because the date and the folder names
        // do not contain the marks themselves.
        for (auto at = line.find(mark); at != std::u16string::npos; at = line.find(mark))
            line.replace(at, mark.size(), value);
    }
    return line;
}

MessageRecord Record(SmsFolder folder, LPCWSTR recipientName, LPCWSTR recipientNumber, LPCWSTR senderName,
    LPCWSTR senderNumber, LPCWSTR text, const SYSTEMTIME* time = &Delivered)
{
    MessageRecord record;
    record.folder = folder;
    record.recipientName = recipientName;
    record.recipientNumber = recipientNumber;
    record.senderName = senderName;
    record.senderNumber = senderNumber;
    record.text = text;
    record.time = time;
    return record;
}

const SYSTEMTIME Zeroed{};

class ExportLineTest : public BackupTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ExportLineTest, SevenQuotedFieldsEachFollowedByATab)
{
    // The marks are filled in here and not in the table, because the folder names come from the
    // resource library, which is loaded only in SetUp.
    EXPECT_EQ(ExportFile::LineOf(GetParam().record), Expand(GetParam().expected));
}

// Quotes are removed from numbers and text, so +1"5 becomes +15, but stay in names, so A "B" keeps
// its own. Null fields come out as empty quoted fields. A missing and a zeroed time give the same
// fixed words.
INSTANTIATE_TEST_SUITE_P(Export, ExportLineTest,
    ::testing::Values(
        LineCase{"received", Record(SmsFolder::Inbox, nullptr, nullptr, u"Ann", u"+1555", u"Hi there"),
            u"\"$D\"\t\"\"\t\"\"\t\"Ann\"\t\"+1555\"\t\"Hi there\"\t\"$I\"\t\r\n"},
        LineCase{"sent", Record(SmsFolder::Sent, u"Bob", u"+1666", nullptr, nullptr, u"Yes"),
            u"\"$D\"\t\"Bob\"\t\"+1666\"\t\"\"\t\"\"\t\"Yes\"\t\"$S\"\t\r\n"},
        LineCase{"quotes leave numbers and text but stay in names",
            Record(SmsFolder::Inbox, u"\"Bo\"", u"\"+16\"", u"A \"B\"", u"+1\"5", u"say \"hi\""),
            u"\"$D\"\t\"\"Bo\"\"\t\"+16\"\t\"A \"B\"\"\t\"+15\"\t\"say hi\"\t\"$I\"\t\r\n"},
        LineCase{"tabs and line ends in a text stay", Record(SmsFolder::Sent, nullptr, nullptr, nullptr, nullptr, u"a\tb\r\nc"),
            u"\"$D\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"a\tb\r\nc\"\t\"$S\"\t\r\n"},
        LineCase{"another folder is named as sent", Record(SmsFolder::Drafts, nullptr, nullptr, nullptr, nullptr, u""),
            u"\"$D\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"$S\"\t\r\n"},
        LineCase{"no time", Record(SmsFolder::Inbox, nullptr, nullptr, nullptr, nullptr, u"x", nullptr),
            u"\"Invalid DateTime\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"x\"\t\"$I\"\t\r\n"},
        LineCase{"zeroed time", Record(SmsFolder::Inbox, nullptr, nullptr, nullptr, nullptr, u"x", &Zeroed),
            u"\"Invalid DateTime\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"x\"\t\"$I\"\t\r\n"}),
    NameOfCase());

std::u16string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::u16string text;
    // Joins each pair of bytes with the low one first: FF FE becomes the mark U+FEFF. The casts to
    // unsigned char prevent a byte such as FF from being extended with its sign and spoiling the
    // upper half.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    EXPECT_EQ(bytes.size() % 2, 0u);
    return text;
}

// The whole content is compared, so nothing of the older file may remain in front of, between or
// after the new lines.
TEST_F(BackupTest, AnExportFileStartsWithTheMarkAndTheHeaderAndReplacesAnOldOne)
{
    const auto host = HostPath(u"Nimbrel Export.csv");
    std::ofstream(host) << "an older file, much longer than the new one will be........................";
    ExportFile file;
    ASSERT_EQ(file.Create(u"\\My Documents\\Nimbrel Export.csv"), S_OK);
    const MessageRecord record = Record(SmsFolder::Inbox, nullptr, nullptr, u"Ann", u"+1555", u"Hi");
    ASSERT_EQ(file.WriteLine(record), S_OK);
    // Closed before the file is read back; the last check then relies on the closed file refusing
    // another line.
    file.Close();
    EXPECT_EQ(FileText(host), u"\uFEFF" + Library(308) + ExportFile::LineOf(record));
    EXPECT_EQ(file.WriteLine(record), E_FAIL) << "closed";
}

// The same object is used for both attempts, so a failed Create must leave it closed and ready for
// another try.
TEST_F(BackupTest, AnExportFileThatCannotBeCreatedFails)
{
    ExportFile file;
    EXPECT_EQ(file.Create(u""), E_FAIL);
    EXPECT_EQ(file.Create(u"\\No Such Folder\\x.csv"), E_FAIL);
    EXPECT_FALSE(file.IsOpen());
}

}  // namespace
}  // namespace nimbrel::test
