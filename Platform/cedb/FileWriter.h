// Buffered appending to a HostFile, so that thousands of small records cost
// few system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "windef.h"

namespace nimbrel::cedb {

class HostFile;

class FileWriter {
public:
    FileWriter(HostFile& file, std::uint64_t offset);

    DWORD Write(const void* bytes, std::size_t size);
    DWORD Flush();
    // Where the next byte goes.
    std::uint64_t Offset() const { return offset_ + buffer_.size(); }

private:
    HostFile& file_;
    std::uint64_t offset_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace nimbrel::cedb
