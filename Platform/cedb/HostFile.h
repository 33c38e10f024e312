// A file of the host, owned by its descriptor. The volume code reads and
// writes through these calls only, so the host's errors become the
// platform's error codes in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "windef.h"

namespace nimbrel::cedb {

class HostFile {
public:
    HostFile() = default;
    ~HostFile();
    HostFile(HostFile&& other) noexcept;
    HostFile& operator=(HostFile&& other) noexcept;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    // An existing regular file, for reading: ERROR_FILE_NOT_FOUND,
    // ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED (also for a folder).
    static DWORD OpenForReading(const std::filesystem::path& path, HostFile& file);
    // A new file with a unique name next to `sibling`, for writing; its name
    // goes to *created.
    static DWORD CreateBeside(const std::filesystem::path& sibling, HostFile& file, std::filesystem::path& created);
    // A file in a folder that has no name: it is gone when it is closed, even
    // when the process ends without closing it.
    static DWORD CreateAnonymous(const std::filesystem::path& folder, HostFile& file);

    bool IsOpen() const { return fd_ >= 0; }
    // Reads up to `size` bytes at an offset; fewer only at the end of the file.
    DWORD ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& read) const;
    DWORD WriteAt(std::uint64_t offset, const void* buffer, std::size_t size);
    DWORD Size(std::uint64_t& size) const;
    DWORD Sync();
    void Close();

private:
    explicit HostFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Renames over an existing file and makes the rename durable.
DWORD ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace nimbrel::cedb
