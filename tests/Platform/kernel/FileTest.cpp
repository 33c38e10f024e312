// CreateFileW and the functions on file handles: the five dispositions over
// a missing and an existing file, paths that are refused, reading, writing,
// the file pointer, sharing, and handles that are not files.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "windows.h"

#include "HostFile.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Opens files by device path and checks the results through the handle, the last error and the
// file's bytes on the host. Open shortens the call to CreateFileW, and FileHandle closes what it
// returned at the end of its scope, which matters because an open handle restricts later opens,
// moves and deletes. Tables cover the dispositions, the refused paths and the functions given a
// wrong handle. The remaining tests follow one or more open handles through a sequence in which
// the file pointer and the sharing claims carry over from step to step.
constexpr DWORD ReadWrite = GENERIC_READ | GENERIC_WRITE;

// Everything below a host folder.
std::set<std::filesystem::path> Listing(const std::filesystem::path& root)
{
    // A set keeps the paths sorted, so two listings compare equal whatever order the host returns
    // the entries in.
    std::set<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        paths.insert(entry.path());
    return paths;
}

// The share mode defaults to zero, which admits no other open of the same file while the handle
// lives; tests that need two handles at once pass one.
HANDLE Open(LPCWSTR path, DWORD access, DWORD disposition, DWORD share = 0)
{
    return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file handle that closes itself.
class FileHandle {
public:
    // Takes over the handle, including the invalid value of a failed open, so the caller must not
    // close it.
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle()
    {
        // A failed open left nothing to close.
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    // A copy would close the same handle a second time.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

struct DispositionCase {
    std::string name;
    DWORD disposition;
    bool exists;        // "old" is in the file before the call
    DWORD error;        // the last error, also on success
    bool opens;
    std::string after;  // the file's contents afterwards; "-" for no file
};

class DispositionTest : public ::testing::TestWithParam<DispositionCase> {
protected:
    TempDevice device_;
};

TEST_P(DispositionTest, OpensCreatesOrRefusesAsTheDeviceDoes)
{
    const auto& c = GetParam();
    const auto host = device_.FileSystem() / "My Documents" / "f.txt";
    // The file is written from the host side before the first platform call, so its folder has to
    // be there already.
    std::filesystem::create_directories(host.parent_path());
    if (c.exists)
        WriteHostFile(host, "old");
    // Starts from a value that is not zero, to show that a plain success sets the last error to
    // ERROR_SUCCESS and does not merely leave it alone.
    SetLastError(12345);
    {
        // The enclosing block closes the file before its contents are examined.
        FileHandle file(Open(u"\\My Documents\\f.txt", ReadWrite, c.disposition));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(file.valid(), c.opens);
    }
    // "-" stands for no file at all, while an empty text means a file that exists and is empty.
    if (c.after == "-")
        EXPECT_FALSE(std::filesystem::exists(host));
    else
        EXPECT_EQ(ReadHostFile(host), c.after);
}

// CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file and still set ERROR_ALREADY_EXISTS, so
// success has to be judged by the handle and not by the last error. The first empties the file,
// the second keeps "old". A refused call leaves the contents alone, as with CREATE_NEW and the
// unknown disposition.
INSTANTIATE_TEST_SUITE_P(Dispositions, DispositionTest,
    ::testing::Values(DispositionCase{"CreateNew missing", CREATE_NEW, false, ERROR_SUCCESS, true, ""},
        DispositionCase{"CreateNew existing", CREATE_NEW, true, ERROR_FILE_EXISTS, false, "old"},
        DispositionCase{"CreateAlways missing", CREATE_ALWAYS, false, ERROR_SUCCESS, true, ""},
        DispositionCase{"CreateAlways existing", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, true, ""},
        DispositionCase{"OpenExisting missing", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, false, "-"},
        DispositionCase{"OpenExisting existing", OPEN_EXISTING, true, ERROR_SUCCESS, true, "old"},
        DispositionCase{"OpenAlways missing", OPEN_ALWAYS, false, ERROR_SUCCESS, true, ""},
        DispositionCase{"OpenAlways existing", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, true, "old"},
        DispositionCase{"TruncateExisting missing", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, false, "-"},
        DispositionCase{"TruncateExisting existing", TRUNCATE_EXISTING, true, ERROR_SUCCESS, true, ""},
        DispositionCase{"unknown disposition", 9, true, ERROR_INVALID_PARAMETER, false, "old"}),
    NameOfCase());

struct RefusedPathCase {
    std::string name;
    // A pointer and not a string object, so that null can be a row of the table.
    const char16_t* path;
    DWORD error;
};

class RefusedPathTest : public ::testing::TestWithParam<RefusedPathCase> {
protected:
    TempDevice device_;
};

TEST_P(RefusedPathTest, CreatesNothingAndSaysWhy)
{
    const auto& c = GetParam();
    GetFileAttributesW(u"\\");  // lays out the device's standard folders
    const auto before = Listing(device_.Path());
    // OPEN_ALWAYS would create the file if the path were accepted, so an unchanged listing shows
    // that the path itself was refused.
    FileHandle file(Open(c.path, ReadWrite, OPEN_ALWAYS));
    EXPECT_FALSE(file.valid());
    EXPECT_EQ(GetLastError(), c.error);
    // Lists the whole device folder and not just its file system, so that a file created beside it
    // would be noticed.
    EXPECT_EQ(Listing(device_.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedPathTest,
    ::testing::Values(RefusedPathCase{"leaves the file system", u"\\..\\escaped.txt", ERROR_ACCESS_DENIED},
        RefusedPathCase{"climbs out of a folder", u"\\My Documents\\..\\..\\run\\x", ERROR_ACCESS_DENIED},
        RefusedPathCase{"missing folder", u"\\No Such Folder\\x.txt", ERROR_PATH_NOT_FOUND},
        RefusedPathCase{"a folder", u"\\My Documents", ERROR_ACCESS_DENIED},
        RefusedPathCase{"the root", u"\\", ERROR_ACCESS_DENIED},
        RefusedPathCase{"forbidden character", u"\\a|b.txt", ERROR_INVALID_NAME},
        RefusedPathCase{"empty", u"", ERROR_INVALID_PARAMETER},
        RefusedPathCase{"null", nullptr, ERROR_INVALID_PARAMETER}),
    NameOfCase());

struct HandleCase {
    std::string name;
    std::function<bool(HANDLE)> call;  // true when the call reported failure
};

class WrongHandleTest : public ::testing::TestWithParam<HandleCase> {
protected:
    TempDevice device_;
};

TEST_P(WrongHandleTest, IsRefusedAsAnInvalidHandle)
{
    // A live handle of another kind, to show that being open is not enough. It is created before
    // the file is closed, so it cannot be given the closed handle's value.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE closed = Open(u"\\closed.txt", ReadWrite, CREATE_ALWAYS);
    CloseHandle(closed);
    // The cast gives null the same type as the other handles, which the braced list needs to
    // deduce its element type.
    for (HANDLE handle : {INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr), event, closed}) {
        SetLastError(0);
        EXPECT_TRUE(GetParam().call(handle));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    CloseHandle(event);
}

INSTANTIATE_TEST_SUITE_P(Functions, WrongHandleTest,
    ::testing::Values(HandleCase{"ReadFile",
                          [](HANDLE h) {
                              char buffer[4];
                              // Starts at a value the call would not leave by accident: a refused
                              // read or write has to reset the count to zero as well as fail.
                              DWORD done = 7;
                              return !ReadFile(h, buffer, 4, &done, nullptr) && done == 0;
                          }},
        HandleCase{"WriteFile",
            [](HANDLE h) {
                DWORD done = 7;
                return !WriteFile(h, "abcd", 4, &done, nullptr) && done == 0;
            }},
        HandleCase{"SetFilePointer", [](HANDLE h) { return SetFilePointer(h, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER; }},
        HandleCase{"GetFileSize", [](HANDLE h) { return GetFileSize(h, nullptr) == INVALID_FILE_SIZE; }},
        HandleCase{"SetEndOfFile", [](HANDLE h) { return !SetEndOfFile(h); }},
        HandleCase{"FlushFileBuffers", [](HANDLE h) { return !FlushFileBuffers(h); }},
        HandleCase{"FindNextFileW",
            [](HANDLE h) {
                // Even the closed file handle is no search handle, so the search functions are
                // held to the same error as the file functions.
                WIN32_FIND_DATAW data;
                return !FindNextFileW(h, &data);
            }},
        HandleCase{"FindClose", [](HANDLE h) { return !FindClose(h); }}),
    NameOfCase());

class FileIoTest : public ::testing::Test {
protected:
    TempDevice device_;
};

TEST_F(FileIoTest, WritesReadsAndMovesThePointer)
{
    FileHandle file(Open(u"\\data.bin", ReadWrite, CREATE_NEW));
    ASSERT_TRUE(file.valid());
    DWORD done = 0;
    // Two leading bytes and the 11 characters of "hello world" make 13; the literal's terminator
    // is not written. The second escape ends at the h, which is not a hexadecimal digit.
    ASSERT_TRUE(WriteFile(file.get(), "\xFF\xFEhello world", 13, &done, nullptr));
    EXPECT_EQ(done, 13u);
    EXPECT_EQ(GetFileSize(file.get(), nullptr), 13u);

    EXPECT_EQ(SetFilePointer(file.get(), 2, nullptr, FILE_BEGIN), 2u);
    char buffer[32] = {};
    // Reading five bytes from position 2 leaves the pointer at 7.
    ASSERT_TRUE(ReadFile(file.get(), buffer, 5, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "hello");
    // The move starts where the read ended: 7 + 1 is 8. The next one counts from the end and
    // arrives at the same place, 13 - 5.
    EXPECT_EQ(SetFilePointer(file.get(), 1, nullptr, FILE_CURRENT), 8u);
    EXPECT_EQ(SetFilePointer(file.get(), -5, nullptr, FILE_END), 8u);

    // Reading at the end succeeds with nothing read.
    SetFilePointer(file.get(), 0, nullptr, FILE_END);
    EXPECT_TRUE(ReadFile(file.get(), buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u);

    // A negative position is refused and the pointer stays.
    EXPECT_EQ(SetFilePointer(file.get(), -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    // A move by zero from the current position only reports it. The refused move would have led to
    // 13 - 20, which is -7, and the pointer is still at the end.
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_CURRENT), 13u);

    // Cutting at the pointer.
    SetFilePointer(file.get(), 7, nullptr, FILE_BEGIN);
    // The pointer is at 7, so the two leading bytes and "hello" remain.
    EXPECT_TRUE(SetEndOfFile(file.get()));
    EXPECT_TRUE(FlushFileBuffers(file.get()));
    EXPECT_EQ(ReadHostFile(device_.FileSystem() / "data.bin"), std::string("\xFF\xFEhello"));
}

TEST_F(FileIoTest, PositionsBeyondFourGigabytesNeedTheHighPart)
{
    FileHandle file(Open(u"\\big.bin", ReadWrite, CREATE_NEW));
    ASSERT_TRUE(file.valid());
    // The high part counts units of 4 GiB, so with the low part 16 the position is 2^32 + 16.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file.get(), 16, &high, FILE_BEGIN), 16u);
    // The argument works both ways: it brings in the high part of the distance and receives the
    // high part of the new position.
    EXPECT_EQ(high, 1);
    // A low part can by chance equal INVALID_SET_FILE_POINTER, so the last error is what tells
    // success from failure, and a success has to clear it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    // Without a high part the position could not be reported: refused, unmoved.
    EXPECT_EQ(SetFilePointer(file.get(), 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Reset because it is read as part of the distance; a 1 left in it would move the pointer
    // another 4 GiB.
    high = 0;
    EXPECT_EQ(SetFilePointer(file.get(), 0, &high, FILE_CURRENT), 16u);
    EXPECT_EQ(high, 1);

    // A negative high part moves backwards.
    high = -1;
    // High -1 and low 0xFFFFFFF0 together form the 64-bit distance -16. From 2^32 + 16 that leads
    // to exactly 2^32, which is low part 0 and high part 1.
    EXPECT_EQ(SetFilePointer(file.get(), static_cast<LONG>(0xFFFFFFF0u), &high, FILE_CURRENT), 0u);
    EXPECT_EQ(high, 1);

    ASSERT_TRUE(SetEndOfFile(file.get()));  // sparse on the host
    DWORD sizeHigh = 0;
    // The file now ends at the pointer, so its size is 2^32: the low part alone would read as an
    // empty file.
    EXPECT_EQ(GetFileSize(file.get(), &sizeHigh), 0u);
    EXPECT_EQ(sizeHigh, 1u);
}

TEST_F(FileIoTest, AccessIsCheckedAndBuffersAreRequired)
{
    WriteHostFile(device_.FileSystem() / "r.txt", "abc");
    // Each of the two opens must allow the access the other one asks for, otherwise the second
    // would be a sharing violation.
    FileHandle reader(Open(u"\\r.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE));
    FileHandle writer(Open(u"\\r.txt", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE));
    ASSERT_TRUE(reader.valid());
    ASSERT_TRUE(writer.valid());
    DWORD done = 0;
    char buffer[4];
    EXPECT_FALSE(WriteFile(reader.get(), "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(SetEndOfFile(reader.get()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(ReadFile(writer.get(), buffer, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(ReadFile(reader.get(), nullptr, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(WriteFile(writer.get(), nullptr, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A buffer is required only when there is something to write; zero bytes from null succeed and
    // leave the file unchanged.
    EXPECT_TRUE(WriteFile(writer.get(), nullptr, 0, &done, nullptr));
    EXPECT_EQ(ReadHostFile(device_.FileSystem() / "r.txt"), "abc");
}

TEST_F(FileIoTest, AFileInUseKeepsItsContents)
{
    WriteHostFile(device_.FileSystem() / "busy.txt", "kept");
    // Shares reading only, so writers, deletes and moves are kept out until this handle closes at
    // the end of the test.
    FileHandle holder(Open(u"\\busy.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ));
    ASSERT_TRUE(holder.valid());

    // CREATE_ALWAYS empties an existing file, so the sharing check has to come before the
    // truncation, or "kept" would be lost although the open fails.
    FileHandle overwriter(Open(u"\\busy.txt", GENERIC_WRITE, CREATE_ALWAYS));
    EXPECT_FALSE(overwriter.valid());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(DeleteFileW(u"\\busy.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(MoveFileW(u"\\busy.txt", u"\\moved.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadHostFile(device_.FileSystem() / "busy.txt"), "kept");

    // A second reader is shared; a reader that refuses to share is not.
    FileHandle secondReader(Open(u"\\busy.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ));
    EXPECT_TRUE(secondReader.valid());
    // Its own access would be allowed, but sharing nothing conflicts with the readers that already
    // have the file open.
    FileHandle exclusive(Open(u"\\busy.txt", GENERIC_READ, OPEN_EXISTING, 0));
    EXPECT_FALSE(exclusive.valid());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

TEST_F(FileIoTest, ClosingAHandleEndsItsClaim)
{
    // Held as a plain handle because the test closes it itself, twice, and FileHandle would close
    // it once more.
    HANDLE file = Open(u"\\claim.txt", ReadWrite, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // Possible only if the first close released the sharing claim; the file was opened with no
    // sharing, so a remaining claim would give a sharing violation.
    EXPECT_TRUE(DeleteFileW(u"\\claim.txt"));
}

}  // namespace
}  // namespace nimbrel::test
