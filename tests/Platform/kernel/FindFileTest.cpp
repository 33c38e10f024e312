// FindFirstFileW and FindNextFileW over one folder:
//   \Backups\a.nbk (3 bytes)  B.NBK  c.csv  noext  sub\ (a folder with x.nbk)
#include <gtest/gtest.h>

#include "windows.h"

#include "HostFile.h"
#include "kernel/Unicode.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// One search over the fixture's folder. An empty found list selects the failure branch, and error
// is compared in that branch alone, so successful rows leave it 0.
struct FindCase {
    std::string name;
    std::u16string pattern;
    std::vector<std::string> found;  // in order; empty when the search fails
    DWORD error;
};

class FindFileTest : public ::testing::TestWithParam<FindCase> {
protected:
    // Lays out the folder before each test. WriteHostFile creates missing parent folders, which is
    // how sub comes to exist. Its x.nbk must stay out of the "*.nbk" result, since a search does
    // not descend into folders.
    FindFileTest()
    {
        const auto folder = device_.FileSystem() / "Backups";
        WriteHostFile(folder / "a.nbk", "abc");
        WriteHostFile(folder / "B.NBK", "");
        WriteHostFile(folder / "c.csv", "");
        WriteHostFile(folder / "noext", "");
        WriteHostFile(folder / "sub" / "x.nbk", "");
    }

    // Members are built before the constructor body runs, so FileSystem() can be used there.
    TempDevice device_;
};

// FindFirstFileW already delivers the first entry in data, so the list starts with that name and
// FindNextFileW adds the rest. A loop that collected names from FindNextFileW alone would lose the
// first match.
TEST_P(FindFileTest, ListsTheMatchingEntriesByName)
{
    const auto& c = GetParam();
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(c.pattern.c_str(), &data);
    if (c.found.empty()) {
        EXPECT_EQ(search, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
        return;
    }
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::string> names{kernel::ToUtf8(data.cFileName)};
    while (FindNextFileW(search, &data))
        names.push_back(kernel::ToUtf8(data.cFileName));
    // Tells a search that ran out of entries from one that broke off for another reason. It is
    // read before FindClose, which could change the last error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    // The order counts too: a.nbk comes before B.NBK, although 'B' (0x42) is below 'a' (0x61) by
    // code unit.
    EXPECT_EQ(names, c.found);
    EXPECT_TRUE(FindClose(search));
}

// "*.*" also matches names without a dot, while "*." matches nothing but those, folders included.
// In the "outside" row the first ".." leads from Backups to the root and the second would leave
// it, so access is denied instead of the path being reported missing.
INSTANTIATE_TEST_SUITE_P(Patterns, FindFileTest,
    ::testing::Values(FindCase{"star", u"\\Backups\\*", {"a.nbk", "B.NBK", "c.csv", "noext", "sub"}, 0},
        FindCase{"star dot star", u"\\Backups\\*.*", {"a.nbk", "B.NBK", "c.csv", "noext", "sub"}, 0},
        FindCase{"extension in any case", u"\\Backups\\*.nbk", {"a.nbk", "B.NBK"}, 0},
        FindCase{"question mark", u"/Backups/?.csv", {"c.csv"}, 0},
        FindCase{"no extension", u"\\Backups\\*.", {"noext", "sub"}, 0},
        FindCase{"exact name", u"\\Backups\\c.csv", {"c.csv"}, 0},
        FindCase{"no match", u"\\Backups\\*.txt", {}, ERROR_FILE_NOT_FOUND},
        FindCase{"missing exact name", u"\\Backups\\d.csv", {}, ERROR_FILE_NOT_FOUND},
        FindCase{"missing folder", u"\\Nowhere\\*", {}, ERROR_PATH_NOT_FOUND},
        FindCase{"outside", u"\\Backups\\..\\..\\*", {}, ERROR_ACCESS_DENIED},
        FindCase{"folder without name", u"\\Backups\\", {}, ERROR_FILE_NOT_FOUND}),
    NameOfCase());

// Checks the data of one file and one folder, relying on a.nbk being listed before sub.
TEST(FindFileData, DescribesFilesAndFolders)
{
    TempDevice device;
    WriteHostFile(device.FileSystem() / "Docs" / "a.nbk", "abc");
    std::filesystem::create_directories(device.FileSystem() / "Docs" / "sub");
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(u"\\Docs\\*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::u16string(data.cFileName), u"a.nbk");
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(data.nFileSizeLow, 3u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    // A write time of this century, in 100 ns steps since 1601.
    const auto written = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32)
        | data.ftLastWriteTime.dwLowDateTime;
    // The bound is 2000-01-01: 12,591,158,400 s after 1601, times 10,000,000.
    EXPECT_GT(written, 125911584000000000ULL);
    ASSERT_TRUE(FindNextFileW(search, &data));
    EXPECT_EQ(std::u16string(data.cFileName), u"sub");
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(FindClose(search));
    // The first close ended the handle, so a second one must fail with an error.
    EXPECT_FALSE(FindClose(search));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace nimbrel::test
