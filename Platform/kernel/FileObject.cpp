/*
 * Transfers data at a file pointer kept in position_, not at the host's own offset for the
 * descriptor. Read, Write, Seek and SetEnd hold mutex_ while they use the pointer, so a transfer
 * and the move it causes are one step to other threads. Size and Flush leave the pointer alone and
 * take no lock. Read, Write, SetEnd and Flush check the access given at construction before any
 * host call.
 */
#include "kernel/FileObject.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "winbase.h"

#include "kernel/HostFiles.h"

namespace nimbrel::kernel {

FileObject::FileObject(int descriptor, FileId id, DWORD access, DWORD share)
    : descriptor_(descriptor), id_(id), access_(access), share_(share)
{
}

FileObject::~FileObject()
{
    ::close(descriptor_);
    OpenFiles::Instance().Close(id_, access_, share_);
}

DWORD FileObject::Read(void* buffer, DWORD size, DWORD& done)
{
    done = 0;
    if (!(access_ & GENERIC_READ))
        return ERROR_ACCESS_DENIED;
    std::lock_guard lock(mutex_);
    auto* bytes = static_cast<char*>(buffer);
    while (done < size) {
        // pread may return less than asked, so the loop goes on from bytes + done. With size 100
        // and 60 bytes left in the file, it reads 60, then gets 0 and ends with done at 60.
        const ssize_t count = ::pread(descriptor_, bytes + done, size - done, static_cast<off_t>(position_));
        if (count < 0 && errno == EINTR)
            continue;
        // An error after part of the data leaves done and position_ at what was already read.
        if (count < 0)
            return ErrorFromErrno(errno);
        if (count == 0)
            break;
        done += static_cast<DWORD>(count);
        position_ += static_cast<std::uint64_t>(count);
    }
    return ERROR_SUCCESS;
}

DWORD FileObject::Write(const void* buffer, DWORD size, DWORD& done)
{
    done = 0;
    if (!(access_ & GENERIC_WRITE))
        return ERROR_ACCESS_DENIED;
    std::lock_guard lock(mutex_);
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < size) {
        const ssize_t count = ::pwrite(descriptor_, bytes + done, size - done, static_cast<off_t>(position_));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return ErrorFromErrno(errno);
        done += static_cast<DWORD>(count);
        position_ += static_cast<std::uint64_t>(count);
    }
    return ERROR_SUCCESS;
}

DWORD FileObject::Seek(std::int64_t distance, DWORD method, std::uint64_t& position, std::uint64_t limit)
{
    std::lock_guard lock(mutex_);
    std::int64_t base = 0;
    switch (method) {
    case FILE_BEGIN:
        break;
    case FILE_CURRENT:
        base = static_cast<std::int64_t>(position_);
        break;
    case FILE_END: {
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0)
            return ErrorFromErrno(errno);
        base = status.st_size;
        break;
    }
    default:
        return ERROR_INVALID_PARAMETER;
    }
    // Tested by subtraction because base + distance itself could overflow. A negative distance
    // skips the test: base 10 and distance -4 give 6, and -11 gives -1, which is refused below.
    if (distance > 0 && base > std::numeric_limits<off_t>::max() - distance)
        return ERROR_INVALID_PARAMETER;
    const std::int64_t target = base + distance;
    if (target < 0)
        return ERROR_NEGATIVE_SEEK;
    if (static_cast<std::uint64_t>(target) > limit)
        return ERROR_INVALID_PARAMETER;
    // Reached only when every check has passed, so a failed seek changes neither position_ nor the
    // caller's position.
    position_ = static_cast<std::uint64_t>(target);
    position = position_;
    return ERROR_SUCCESS;
}

DWORD FileObject::SetEnd()
{
    if (!(access_ & GENERIC_WRITE))
        return ERROR_ACCESS_DENIED;
    std::lock_guard lock(mutex_);
    if (::ftruncate(descriptor_, static_cast<off_t>(position_)) != 0)
        return ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

DWORD FileObject::Size(std::uint64_t& size)
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0)
        return ErrorFromErrno(errno);
    size = static_cast<std::uint64_t>(status.st_size);
    return ERROR_SUCCESS;
}

DWORD FileObject::Flush()
{
    if (!(access_ & GENERIC_WRITE))
        return ERROR_ACCESS_DENIED;
    if (::fsync(descriptor_) != 0)
        return ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::kernel
