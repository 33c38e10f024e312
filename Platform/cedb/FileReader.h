// Buffered sequential reading of a HostFile from any offset. Several readers
// may share one file: each keeps its own position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "windef.h"

namespace nimbrel::cedb {

class HostFile;

class FileReader {
public:
    FileReader(const HostFile& file, std::uint64_t offset, std::size_t bufferBytes = 32 * 1024);

    // Exactly `size` bytes, or ERROR_HANDLE_EOF when the file ends first.
    DWORD Read(void* bytes, std::size_t size);
    void Seek(std::uint64_t offset);
    // Where the next byte comes from.
    std::uint64_t Offset() const { return bufferOffset_ + position_; }

private:
    const HostFile& file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t bufferBytes_;
    std::uint64_t bufferOffset_;
    std::size_t position_ = 0;
};

}  // namespace nimbrel::cedb
