// Files and folders by name: delete, move, copy, attributes, folders.
#include "winbase.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kernel/HostFiles.h"
#include "kernel/OpenFiles.h"

using nimbrel::kernel::HostPathOf;
using nimbrel::kernel::OpenFiles;
using nimbrel::kernel::PathErrorFromErrno;

namespace {

// Lets the functions below set the last error and return FALSE in one statement.
BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// The status of a host path without following a final link; the platform's
// error when it is missing.
DWORD StatusOf(const std::filesystem::path& path, struct stat& status)
{
    if (::lstat(path.c_str(), &status) != 0)
        return PathErrorFromErrno(errno, path);
    return ERROR_SUCCESS;
}

// A file open through a handle that does not share `share` is in use.
bool InUse(const struct stat& status, DWORD share)
{
    // Device and inode identify the file itself, so one opened under another name (a hard link) is
    // found in use as well.
    return !OpenFiles::Instance().Allows({status.st_dev, status.st_ino}, share);
}

}  // namespace

BOOL WINAPI DeleteFileW(LPCWSTR fileName)
{
    std::filesystem::path path;
    if (const DWORD error = HostPathOf(fileName, path))
        return Fail(error);
    struct stat status {};
    if (const DWORD error = StatusOf(path, status))
        return Fail(error);
    // Folders are refused before unlink sees them; they go through RemoveDirectoryW.
    if (S_ISDIR(status.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    // The host would unlink a file that is still open, so the sharing rule has to be applied here,
    // before the call.
    if (InUse(status, FILE_SHARE_DELETE))
        return Fail(ERROR_SHARING_VIOLATION);
    if (::unlink(path.c_str()) != 0)
        return Fail(PathErrorFromErrno(errno, path));
    return TRUE;
}

BOOL WINAPI MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName)
{
    std::filesystem::path from;
    std::filesystem::path to;
    if (const DWORD error = HostPathOf(existingFileName, from))
        return Fail(error);
    if (const DWORD error = HostPathOf(newFileName, to))
        return Fail(error);
    // Checked before the rename, which would otherwise take the whole device file system away from
    // its place.
    if (nimbrel::kernel::IsFileSystemRoot(from))
        return Fail(ERROR_ACCESS_DENIED);
    struct stat status {};
    if (const DWORD error = StatusOf(from, status))
        return Fail(error);
    if (InUse(status, FILE_SHARE_DELETE))
        return Fail(ERROR_SHARING_VIOLATION);
    // The device never replaces an existing file on a move.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : PathErrorFromErrno(errno, to));
    return TRUE;
}

BOOL WINAPI CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists)
{
    std::filesystem::path from;
    std::filesystem::path to;
    if (const DWORD error = HostPathOf(existingFileName, from))
        return Fail(error);
    if (const DWORD error = HostPathOf(newFileName, to))
        return Fail(error);
    struct stat source {};
    // Unlike StatusOf, stat follows a final link, so the type checked is that of the file whose
    // contents are copied.
    if (::stat(from.c_str(), &source) != 0)
        return Fail(PathErrorFromErrno(errno, from));
    if (!S_ISREG(source.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    struct stat target {};
    // A failed stat is taken to mean that there is no target yet; if the path has another problem,
    // copy_file reports it.
    if (::stat(to.c_str(), &target) == 0) {
        if (failIfExists)
            return Fail(ERROR_FILE_EXISTS);
        if (!S_ISREG(target.st_mode))
            return Fail(ERROR_ACCESS_DENIED);
        // Compared by device and inode because two different paths can lead to the same file,
        // which must not be overwritten with itself.
        if (target.st_dev == source.st_dev && target.st_ino == source.st_ino)
            return Fail(ERROR_SHARING_VIOLATION);
        // Overwriting changes the contents, so open handles must share writing here, where delete
        // and move ask for FILE_SHARE_DELETE.
        if (InUse(target, FILE_SHARE_WRITE))
            return Fail(ERROR_SHARING_VIOLATION);
    }
    std::error_code error;
    const auto options = failIfExists ? std::filesystem::copy_options::none
                                      : std::filesystem::copy_options::overwrite_existing;
    if (!std::filesystem::copy_file(from, to, options, error)) {
        // With failIfExists the target may still appear between the stat above and the copy;
        // copy_options::none makes copy_file refuse it then.
        if (error.value() == EEXIST)
            return Fail(ERROR_FILE_EXISTS);
        // The source was found above, so a missing path is judged by the folder of the target.
        return Fail(PathErrorFromErrno(error.value(), to));
    }
    return TRUE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR fileName)
{
    std::filesystem::path path;
    // Fail does not fit here, since the failure value is INVALID_FILE_ATTRIBUTES and not FALSE.
    if (const DWORD error = HostPathOf(fileName, path)) {
        SetLastError(error);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        SetLastError(PathErrorFromErrno(errno, path));
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(status.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit counts: mode 0644 gives FILE_ATTRIBUTE_NORMAL, 0444 gives
    // FILE_ATTRIBUTE_READONLY.
    return (status.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL WINAPI CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES)
{
    std::filesystem::path path;
    if (const DWORD error = HostPathOf(pathName, path))
        return Fail(error);
    // mkdir creates just the last folder of the path, so ENOENT means that a folder above it is
    // missing. A name already taken comes back as EEXIST and becomes ERROR_ALREADY_EXISTS.
    if (::mkdir(path.c_str(), 0777) != 0)
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : nimbrel::kernel::ErrorFromErrno(errno));
    return TRUE;
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR pathName)
{
    std::filesystem::path path;
    if (const DWORD error = HostPathOf(pathName, path))
        return Fail(error);
    if (nimbrel::kernel::IsFileSystemRoot(path))
        return Fail(ERROR_ACCESS_DENIED);
    if (::rmdir(path.c_str()) != 0) {
        // A host may report a folder with entries by either value. The test comes before the
        // general mapping, which would turn EEXIST into ERROR_ALREADY_EXISTS.
        if (errno == ENOTEMPTY || errno == EEXIST)
            return Fail(ERROR_DIR_NOT_EMPTY);
        if (errno == ENOTDIR) {
            // A file by that name is not a folder; a missing folder on the way is a path error.
            struct stat status {};
            return Fail(::stat(path.c_str(), &status) == 0 ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
        }
        return Fail(PathErrorFromErrno(errno, path));
    }
    return TRUE;
}
