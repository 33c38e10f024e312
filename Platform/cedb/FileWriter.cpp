/*
 * Collects small writes in memory and passes them on in blocks; offset_ is where the first
 * buffered byte will land. Destruction does not write out the buffer, so Flush must follow the
 * last Write.
 */
#include "cedb/FileWriter.h"

#include "cedb/HostFile.h"
#include "winerror.h"

namespace nimbrel::cedb {
namespace {
constexpr std::size_t BufferBytes = 64 * 1024;
}

FileWriter::FileWriter(HostFile& file, std::uint64_t offset) : file_(file), offset_(offset)
{
    buffer_.reserve(BufferBytes);
}

DWORD FileWriter::Write(const void* bytes, std::size_t size)
{
    // Flushing first keeps the bytes in order: with 60 KB buffered, a 10 KB write sends out the 60
    // and then buffers the 10.
    if (buffer_.size() + size > BufferBytes) {
        if (const DWORD error = Flush())
            return error;
    }
    if (size >= BufferBytes) {
        if (const DWORD error = file_.WriteAt(offset_, bytes, size))
            return error;
        offset_ += size;
        return ERROR_SUCCESS;
    }
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    buffer_.insert(buffer_.end(), data, data + size);
    return ERROR_SUCCESS;
}

DWORD FileWriter::Flush()
{
    if (buffer_.empty())
        return ERROR_SUCCESS;
    // On failure the buffer and offset stay as they were.
    if (const DWORD error = file_.WriteAt(offset_, buffer_.data(), buffer_.size()))
        return error;
    offset_ += buffer_.size();
    buffer_.clear();
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::cedb
