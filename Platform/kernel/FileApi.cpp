// CreateFileW and the functions on an open file handle.
#include "winbase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kernel/FileObject.h"
#include "kernel/HostFiles.h"
#include "kernel/KernelObject.h"
#include "kernel/OpenFiles.h"

using nimbrel::kernel::FileObject;
using nimbrel::kernel::OpenFiles;

namespace {

// existed decides later whether old contents are cut off and whether ERROR_ALREADY_EXISTS is
// reported. CreateFileW must close the descriptor itself until a FileObject takes it.
struct Opened {
    int descriptor = -1;
    bool existed = false;
};

// Opens (or creates) the host file as the disposition asks, without
// truncating it yet: a file in use must not lose its contents to an open
// that is then refused for sharing.
DWORD OpenHostFile(const std::filesystem::path& path, DWORD disposition, int mode, mode_t permissions, Opened& opened)
{
    // O_NONBLOCK keeps a stray FIFO from blocking the open; it is refused below.
    const int flags = mode | O_CLOEXEC | O_NONBLOCK;
    const bool mustExist = disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING;
    // Each round tries a plain open, then an exclusive create. If the file appears between the
    // two, the next round opens it; if it vanishes again, that round creates it. The limit ends a
    // race that does not settle, and also the case of a dangling symbolic link, which fails both
    // ways each time.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (disposition != CREATE_NEW) {
            opened.descriptor = ::open(path.c_str(), flags);
            if (opened.descriptor >= 0) {
                opened.existed = true;
                return ERROR_SUCCESS;
            }
            if (errno != ENOENT || mustExist)
                return nimbrel::kernel::PathErrorFromErrno(errno, path);
        }
        // With O_EXCL, success means that this very call created the file, even when others create
        // files at the same time.
        opened.descriptor = ::open(path.c_str(), flags | O_CREAT | O_EXCL, permissions);
        if (opened.descriptor >= 0) {
            opened.existed = false;
            return ERROR_SUCCESS;
        }
        if (errno == EEXIST && disposition == CREATE_NEW)
            return ERROR_FILE_EXISTS;
        if (errno != EEXIST)
            return nimbrel::kernel::PathErrorFromErrno(errno, path);
        // Created by someone else between the two opens: open it again.
    }
    return ERROR_SHARING_VIOLATION;
}

// A failed open is reported as INVALID_HANDLE_VALUE, unlike the null of CreateEventW.
HANDLE Fail(DWORD error)
{
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// The returned reference keeps the file object alive for the length of the call, even if another
// thread closes the handle meanwhile. For a bad handle the last error is already set, so callers
// just return their own failure value.
std::shared_ptr<FileObject> FileOf(HANDLE handle)
{
    auto file = nimbrel::kernel::LookupHandleAs<FileObject>(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

BOOL Result(DWORD error)
{
    if (error) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
    DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE)
{
    if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING)
        return Fail(ERROR_INVALID_PARAMETER);
    const bool read = desiredAccess & (GENERIC_READ | GENERIC_ALL);
    const bool write = desiredAccess & (GENERIC_WRITE | GENERIC_ALL);
    if (creationDisposition == TRUNCATE_EXISTING && !write)
        return Fail(ERROR_INVALID_PARAMETER);
    std::filesystem::path path;
    if (const DWORD error = nimbrel::kernel::HostPathOf(fileName, path))
        return Fail(error);
    if (nimbrel::kernel::IsFileSystemRoot(path))
        return Fail(ERROR_ACCESS_DENIED);

    const bool truncates = creationDisposition == CREATE_ALWAYS || creationDisposition == TRUNCATE_EXISTING;
    // Truncating needs a writable descriptor even if the caller asked for no write access:
    // CREATE_ALWAYS with GENERIC_READ opens O_RDWR. The access recorded below is still only what
    // the caller asked for.
    const int mode = (write || truncates) ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    // These bits matter only when the file is created. A new read-only file can still be written
    // through this handle, since they govern later opens.
    const mode_t permissions = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    Opened opened;
    if (const DWORD error = OpenHostFile(path, creationDisposition, mode, permissions, opened))
        return Fail(error);

    struct stat status {};
    // Checking the open descriptor rather than the path makes sure the answer concerns the file
    // that was opened. Directories, FIFOs and devices are refused.
    if (::fstat(opened.descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(opened.descriptor);
        return Fail(ERROR_ACCESS_DENIED);
    }
    ::fcntl(opened.descriptor, F_SETFL, ::fcntl(opened.descriptor, F_GETFL) & ~O_NONBLOCK);
    const DWORD access = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
    // Device and inode identify the file itself, so sharing is enforced across hard links and
    // different paths to one file.
    const nimbrel::kernel::FileId id{status.st_dev, status.st_ino};
    if (!OpenFiles::Instance().Open(id, access, shareMode)) {
        ::close(opened.descriptor);
        return Fail(ERROR_SHARING_VIOLATION);
    }
    // From here on the file object carries the descriptor, so the failure below does not close it
    // directly.
    auto file = std::make_shared<FileObject>(opened.descriptor, id, access, shareMode);
    if (opened.existed && truncates && ::ftruncate(opened.descriptor, 0) != 0)
        return Fail(nimbrel::kernel::ErrorFromErrno(errno));
    HANDLE handle = nimbrel::kernel::InsertHandle(std::move(file));
    // Opening over an existing file is success, with the platform's note.
    const bool noteExisting =
        opened.existed && (creationDisposition == CREATE_ALWAYS || creationDisposition == OPEN_ALWAYS);
    SetLastError(noteExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped)
{
    if (bytesRead)
        *bytesRead = 0;
    const auto file = FileOf(handle);
    if (!file)
        return FALSE;
    // Overlapped requests are refused; a null buffer is accepted when no bytes are asked for.
    if (overlapped || (!buffer && bytesToRead))
        return Result(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    const DWORD error = file->Read(buffer, bytesToRead, done);
    // The count is stored even on an error, so bytes read before a failure are still reported.
    if (bytesRead)
        *bytesRead = done;
    return Result(error);
}

BOOL WINAPI WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
    LPOVERLAPPED overlapped)
{
    if (bytesWritten)
        *bytesWritten = 0;
    const auto file = FileOf(handle);
    if (!file)
        return FALSE;
    if (overlapped || (!buffer && bytesToWrite))
        return Result(ERROR_INVALID_PARAMETER);
    DWORD done = 0;
    const DWORD error = file->Write(buffer, bytesToWrite, done);
    if (bytesWritten)
        *bytesWritten = done;
    return Result(error);
}

// With a high part of -1 and a low part of -10 (0xFFFFFFF6) the distance is 0xFFFFFFFFFFFFFFF6,
// which is -10. The low part goes through uint32_t so that its sign bit does not spread over the
// high half.
DWORD WINAPI SetFilePointer(HANDLE handle, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod)
{
    const auto file = FileOf(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // With a high part the distance is one signed 64-bit number; without
    // one it is the signed 32-bit low part alone.
    const std::int64_t distance = distanceToMoveHigh
        ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceToMoveHigh)) << 32)
              | static_cast<std::uint32_t>(distanceToMove))
        : distanceToMove;
    // A position beyond 4 GB cannot be reported without a high part: the
    // pointer then stays where it was.
    const std::uint64_t limit = distanceToMoveHigh ? static_cast<std::uint64_t>(INT64_MAX) : 0xFFFFFFFFu;
    std::uint64_t position = 0;
    if (const DWORD error = file->Seek(distance, moveMethod, position, limit)) {
        SetLastError(error);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceToMoveHigh)
        *distanceToMoveHigh = static_cast<LONG>(position >> 32);
    // A position whose low half is 0xFFFFFFFF looks just like INVALID_SET_FILE_POINTER. Callers
    // tell the two apart by the last error, so it must be cleared here.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

BOOL WINAPI SetEndOfFile(HANDLE handle)
{
    const auto file = FileOf(handle);
    return file ? Result(file->SetEnd()) : FALSE;
}

DWORD WINAPI GetFileSize(HANDLE handle, LPDWORD fileSizeHigh)
{
    const auto file = FileOf(handle);
    if (!file)
        return INVALID_FILE_SIZE;
    std::uint64_t size = 0;
    if (const DWORD error = file->Size(size)) {
        SetLastError(error);
        return INVALID_FILE_SIZE;
    }
    // A size of 5 GB, 0x140000000, gives the high part 1 and the returned low part 0x40000000.
    if (fileSizeHigh)
        *fileSizeHigh = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL WINAPI FlushFileBuffers(HANDLE handle)
{
    const auto file = FileOf(handle);
    return file ? Result(file->Flush()) : FALSE;
}
