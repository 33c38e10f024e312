/*
 * Owns a POSIX file descriptor and reports failures as Win32 error codes. Reads and writes name
 * their offset explicitly through pread and pwrite, so users of one file share no file position.
 * To replace a file, create the new one beside it, write it, call Sync and then ReplaceFile.
 */
#include "cedb/HostFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "kernel/HostFiles.h"
#include "winerror.h"

namespace nimbrel::cedb {

HostFile::~HostFile()
{
    Close();
}

HostFile::HostFile(HostFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept
{
    // Without this test, self-assignment would close the very descriptor it is meant to keep.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void HostFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Marks the object as empty, so closing again or destroying it does nothing.
    fd_ = -1;
}

DWORD HostFile::OpenForReading(const std::filesystem::path& path, HostFile& file)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return kernel::PathErrorFromErrno(errno, path);
    // Owned from here on, so the early returns below close the descriptor.
    HostFile opened(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return kernel::ErrorFromErrno(errno);
    // Opening a directory for reading succeeds on POSIX, so it has to be turned away here.
    if (!S_ISREG(status.st_mode))
        return ERROR_ACCESS_DENIED;
    file = std::move(opened);
    return ERROR_SUCCESS;
}

DWORD HostFile::CreateBeside(const std::filesystem::path& sibling, HostFile& file, std::filesystem::path& created)
{
    // mkostemp replaces the six X characters in place, so the string afterwards holds the real
    // name. Staying in the sibling's folder normally keeps both on one file system, which rename
    // requires.
    std::string pattern = sibling.string() + ".~XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : kernel::ErrorFromErrno(errno);
    file = HostFile(fd);
    created = pattern;
    return ERROR_SUCCESS;
}

// The name is removed at once while the descriptor stays usable; the system frees the space when
// it is closed, even if the process dies.
DWORD HostFile::CreateAnonymous(const std::filesystem::path& folder, HostFile& file)
{
    std::string pattern = (folder / ".~spool-XXXXXX").string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : kernel::ErrorFromErrno(errno);
    ::unlink(pattern.c_str());
    file = HostFile(fd);
    return ERROR_SUCCESS;
}

// Reaching the end of the file is not an error: the call succeeds with `read` below `size`, and
// the caller must compare them.
DWORD HostFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& read) const
{
    read = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (read < size) {
        const ssize_t count = ::pread(fd_, bytes + read, size - read, static_cast<off_t>(offset + read));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return kernel::ErrorFromErrno(errno);
        }
        if (count == 0)
            break;
        read += static_cast<std::size_t>(count);
    }
    return ERROR_SUCCESS;
}

DWORD HostFile::WriteAt(std::uint64_t offset, const void* buffer, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = ::pwrite(fd_, bytes + written, size - written, static_cast<off_t>(offset + written));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return kernel::ErrorFromErrno(errno);
        }
        // pwrite may accept only a part: if it takes 60 of 100 bytes, the next round writes the
        // other 40 at offset + 60.
        written += static_cast<std::size_t>(count);
    }
    return ERROR_SUCCESS;
}

DWORD HostFile::Size(std::uint64_t& size) const
{
    struct stat status {};
    if (::fstat(fd_, &status) != 0)
        return kernel::ErrorFromErrno(errno);
    size = static_cast<std::uint64_t>(status.st_size);
    return ERROR_SUCCESS;
}

DWORD HostFile::Sync()
{
    if (::fsync(fd_) != 0)
        return kernel::ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

// The rename swaps the file in one step, so `to` names either the old file or the new one. It does
// not flush the contents, which is why Sync comes first.
DWORD ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return kernel::ErrorFromErrno(errno);
    // The rename is only durable once the folder that holds both names is.
    const int folder = ::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::cedb
