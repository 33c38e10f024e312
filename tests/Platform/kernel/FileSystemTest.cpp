// Files and folders by name. Each case starts from the same small tree:
//   \a.txt "A"   \b.txt "B"   \Folder\inner.txt "I"   \Empty\ (a folder)
#include <gtest/gtest.h>

#include <functional>

#include "windows.h"

#include "HostFile.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Builds the same small tree on the host for each test, then changes or queries it through the
// platform's file functions and checks the outcome on the host side. The fixture is a plain class
// and not a GoogleTest one, so that it can be combined with both a parameterised and an ordinary
// test base. Refused calls come from a table and must leave the whole tree as it was. Successful
// calls run in sequences where later steps use the files and folders that earlier ones left
// behind.
class FileSystemFixture {
protected:
    // The device member is initialised before this body runs, so Host already has a folder to
    // build on.
    FileSystemFixture()
    {
        WriteHostFile(Host("a.txt"), "A");
        WriteHostFile(Host("b.txt"), "B");
        WriteHostFile(Host("Folder/inner.txt"), "I");
        // Holds no file, so it has to be made explicitly.
        std::filesystem::create_directories(Host("Empty"));
    }
    std::filesystem::path Host(const std::string& relative) const { return device_.FileSystem() / relative; }
    // The contents of a host file, or "-" when there is none.
    std::string Contents(const std::string& relative) const
    {
        // A folder gives "-" too, because only regular files count as having contents.
        return std::filesystem::is_regular_file(Host(relative)) ? ReadHostFile(Host(relative)) : "-";
    }

    TempDevice device_;
};

struct FailureCase {
    std::string name;
    // Wraps the call so that functions failing with FALSE and those failing with
    // INVALID_FILE_ATTRIBUTES can share one table. Table rows are made before any test has its
    // device, so the call must wait until the test body runs it.
    std::function<bool()> call;  // true when the call reported failure
    DWORD error;
};

class FileSystemFailureTest : public FileSystemFixture, public ::testing::TestWithParam<FailureCase> {};

TEST_P(FileSystemFailureTest, ChangesNothing)
{
    SetLastError(0);
    EXPECT_TRUE(GetParam().call());
    // Read directly after the call, before the host checks below can disturb the last error.
    EXPECT_EQ(GetLastError(), GetParam().error);
    EXPECT_EQ(Contents("a.txt"), "A");
    EXPECT_EQ(Contents("b.txt"), "B");
    EXPECT_EQ(Contents("Folder/inner.txt"), "I");
    EXPECT_TRUE(std::filesystem::is_directory(Host("Empty")));
    // Covers the rows that try to move or remove the root itself.
    EXPECT_TRUE(std::filesystem::is_directory(device_.FileSystem()));
}

// A missing last name gives ERROR_FILE_NOT_FOUND, a missing folder on the way to it
// ERROR_PATH_NOT_FOUND. An existing target is reported differently by the two functions: MoveFileW
// gives ERROR_ALREADY_EXISTS and CopyFileW ERROR_FILE_EXISTS. The copy onto itself spells the
// target with a forward slash, so it is recognised only if the files are compared and not the
// given texts.
INSTANTIATE_TEST_SUITE_P(Refusals, FileSystemFailureTest,
    ::testing::Values(FailureCase{"delete missing", [] { return !DeleteFileW(u"\\c.txt"); }, ERROR_FILE_NOT_FOUND},
        FailureCase{"delete in missing folder", [] { return !DeleteFileW(u"\\No\\c.txt"); }, ERROR_PATH_NOT_FOUND},
        FailureCase{"delete a folder", [] { return !DeleteFileW(u"\\Empty"); }, ERROR_ACCESS_DENIED},
        FailureCase{"delete outside", [] { return !DeleteFileW(u"\\..\\device.db"); }, ERROR_ACCESS_DENIED},
        FailureCase{"move onto existing", [] { return !MoveFileW(u"\\a.txt", u"\\b.txt"); }, ERROR_ALREADY_EXISTS},
        FailureCase{"move missing", [] { return !MoveFileW(u"\\c.txt", u"\\d.txt"); }, ERROR_FILE_NOT_FOUND},
        FailureCase{"move out", [] { return !MoveFileW(u"\\a.txt", u"\\..\\a.txt"); }, ERROR_ACCESS_DENIED},
        FailureCase{"move the root", [] { return !MoveFileW(u"\\", u"\\Empty\\root"); }, ERROR_ACCESS_DENIED},
        FailureCase{"copy onto existing", [] { return !CopyFileW(u"\\a.txt", u"\\b.txt", TRUE); }, ERROR_FILE_EXISTS},
        FailureCase{"copy missing", [] { return !CopyFileW(u"\\c.txt", u"\\d.txt", FALSE); }, ERROR_FILE_NOT_FOUND},
        FailureCase{"copy a folder", [] { return !CopyFileW(u"\\Folder", u"\\d", FALSE); }, ERROR_ACCESS_DENIED},
        FailureCase{"copy onto a folder", [] { return !CopyFileW(u"\\a.txt", u"\\Empty", FALSE); }, ERROR_ACCESS_DENIED},
        FailureCase{"copy onto itself", [] { return !CopyFileW(u"\\a.txt", u"/a.txt", FALSE); }, ERROR_SHARING_VIOLATION},
        FailureCase{"attributes of missing", [] { return GetFileAttributesW(u"\\c.txt") == INVALID_FILE_ATTRIBUTES; },
            ERROR_FILE_NOT_FOUND},
        FailureCase{"attributes in missing folder",
            [] { return GetFileAttributesW(u"\\No\\c.txt") == INVALID_FILE_ATTRIBUTES; }, ERROR_PATH_NOT_FOUND},
        FailureCase{"create existing folder", [] { return !CreateDirectoryW(u"\\Folder", nullptr); }, ERROR_ALREADY_EXISTS},
        FailureCase{"create folder over a file", [] { return !CreateDirectoryW(u"\\a.txt", nullptr); },
            ERROR_ALREADY_EXISTS},
        FailureCase{"create in missing folder", [] { return !CreateDirectoryW(u"\\No\\New", nullptr); },
            ERROR_PATH_NOT_FOUND},
        FailureCase{"remove full folder", [] { return !RemoveDirectoryW(u"\\Folder"); }, ERROR_DIR_NOT_EMPTY},
        FailureCase{"remove a file", [] { return !RemoveDirectoryW(u"\\a.txt"); }, ERROR_DIRECTORY},
        FailureCase{"remove missing", [] { return !RemoveDirectoryW(u"\\Gone"); }, ERROR_FILE_NOT_FOUND},
        FailureCase{"remove the root", [] { return !RemoveDirectoryW(u"\\"); }, ERROR_ACCESS_DENIED}),
    NameOfCase());

class FileSystemTest : public FileSystemFixture, public ::testing::Test {};

TEST_F(FileSystemTest, DeletesMovesAndCopies)
{
    // TRUE refuses an existing target, which is no hindrance here as copy.txt is new; the next
    // copy passes FALSE and replaces its "A" with "B".
    EXPECT_TRUE(CopyFileW(u"\\a.txt", u"\\Folder\\copy.txt", TRUE));
    EXPECT_EQ(Contents("Folder/copy.txt"), "A");
    EXPECT_TRUE(CopyFileW(u"\\b.txt", u"\\Folder\\copy.txt", FALSE));
    EXPECT_EQ(Contents("Folder/copy.txt"), "B");

    EXPECT_TRUE(MoveFileW(u"\\a.txt", u"\\Empty\\moved.txt"));
    EXPECT_EQ(Contents("a.txt"), "-");
    EXPECT_EQ(Contents("Empty/moved.txt"), "A");
    // Moving a folder takes its contents along, so inner.txt is found under the new name.
    EXPECT_TRUE(MoveFileW(u"\\Folder", u"\\Renamed"));
    EXPECT_EQ(Contents("Renamed/inner.txt"), "I");

    EXPECT_TRUE(DeleteFileW(u"\\b.txt"));
    EXPECT_EQ(Contents("b.txt"), "-");
}

TEST_F(FileSystemTest, MakesAndRemovesFoldersAndTellsFilesFromFolders)
{
    // Compared for equality and not by testing a bit, so an additional attribute would fail the
    // check.
    EXPECT_EQ(GetFileAttributesW(u"\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(u"\\Folder"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(u"\\Folder\\inner.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    // Only the owner's read permission remains, and a file without write permission is reported as
    // read-only in place of normal.
    std::filesystem::permissions(Host("b.txt"), std::filesystem::perms::owner_read);
    EXPECT_EQ(GetFileAttributesW(u"\\b.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

    EXPECT_TRUE(CreateDirectoryW(u"\\Empty\\New", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(Host("Empty/New")));
    // The inner folder has to go first, because a folder that still holds something is refused
    // with ERROR_DIR_NOT_EMPTY.
    EXPECT_TRUE(RemoveDirectoryW(u"\\Empty\\New"));
    EXPECT_TRUE(RemoveDirectoryW(u"\\Empty"));
    EXPECT_FALSE(std::filesystem::exists(Host("Empty")));
}

TEST(FileSystemNewDevice, HasItsStandardFolders)
{
    // Used without the fixture, so no test code has laid out any folders before the query.
    TempDevice device;
    EXPECT_EQ(GetFileAttributesW(u"\\My Documents"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(u"\\Windows"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace
}  // namespace nimbrel::test
