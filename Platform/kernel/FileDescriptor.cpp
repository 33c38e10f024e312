/*
 * Keeps a host descriptor closed once across moves, with -1 as the empty state, and reads a fixed
 * number of bytes from a raw descriptor.
 */
#include "kernel/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace nimbrel::kernel {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        // The old descriptor is closed before the new one is taken; Release leaves other at -1, so
        // its destructor closes nothing.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int FileDescriptor::Release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool ReadAll(int fd, void* data, std::size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t count = ::read(fd, bytes, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace nimbrel::kernel
