/*
 * Serves reads from a window over the file: bufferOffset_ is the file offset of the window's first
 * byte and position_ the next byte within it, so their sum is the reading position. Seek moves
 * inside the window or drops it, and Read refills it only once it is used up.
 */
#include "cedb/FileReader.h"

#include <algorithm>
#include <cstring>

#include "cedb/HostFile.h"
#include "winerror.h"

namespace nimbrel::cedb {

FileReader::FileReader(const HostFile& file, std::uint64_t offset, std::size_t bufferBytes)
    : file_(file), bufferBytes_(bufferBytes), bufferOffset_(offset)
{
}

void FileReader::Seek(std::uint64_t offset)
{
    // The end counts as inside: with 100 bytes buffered from offset 1000, seeking to 1100 keeps
    // the window, and the next Read refills from there.
    if (offset >= bufferOffset_ && offset <= bufferOffset_ + buffer_.size()) {
        position_ = static_cast<std::size_t>(offset - bufferOffset_);
        return;
    }
    buffer_.clear();
    bufferOffset_ = offset;
    position_ = 0;
}

DWORD FileReader::Read(void* bytes, std::size_t size)
{
    auto* out = static_cast<std::uint8_t*>(bytes);
    while (size > 0) {
        if (position_ == buffer_.size()) {
            bufferOffset_ += buffer_.size();
            position_ = 0;
            // A read larger than the buffer goes straight to the caller.
            if (size >= bufferBytes_) {
                buffer_.clear();
                std::size_t read = 0;
                if (const DWORD error = file_.ReadAt(bufferOffset_, out, size, read))
                    return error;
                bufferOffset_ += read;
                return read == size ? ERROR_SUCCESS : ERROR_HANDLE_EOF;
            }
            buffer_.resize(bufferBytes_);
            std::size_t read = 0;
            const DWORD error = file_.ReadAt(bufferOffset_, buffer_.data(), bufferBytes_, read);
            // Trimmed to what arrived, as the last block of a file is usually short, and emptied
            // on failure so that stale bytes are never handed out.
            buffer_.resize(error ? 0 : read);
            if (error)
                return error;
            if (read == 0)
                return ERROR_HANDLE_EOF;
        }
        const std::size_t count = std::min(size, buffer_.size() - position_);
        std::memcpy(out, buffer_.data() + position_, count);
        position_ += count;
        out += count;
        size -= count;
    }
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::cedb
