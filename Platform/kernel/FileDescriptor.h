// A host file descriptor owned by the platform code that opened it: closed
// at the end of its scope unless handed on with Release.
#pragma once

#include <cstddef>

namespace nimbrel::kernel {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Hands the descriptor to the caller, who closes it.
    int Release();

private:
    int fd_;
};

// Reads exactly `size` bytes, going on after a signal; false at the end of
// the file or on an error before that many came.
bool ReadAll(int fd, void* data, std::size_t size);

}  // namespace nimbrel::kernel
