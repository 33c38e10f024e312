// The reading side of the volume's encrypted stream. A position (where the
// next frame starts and the stream state there) can be taken and restored,
// so that a reader can go back to the start of a database's records without
// reading the file from its beginning again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <sodium.h>

#include "cedb/FileReader.h"
#include "cedb/SecretKey.h"
#include "cedb/VolumeFormat.h"
#include "windef.h"

namespace nimbrel::cedb {

class HostFile;

struct StreamPosition {
    std::uint64_t offset = 0;
    Wiped<crypto_secretstream_xchacha20poly1305_state> state;
};

class StreamReader {
public:
    // Reads a stream whose first frame is at `offset` of a file of `fileSize` bytes.
    StreamReader(const HostFile& file, std::uint64_t fileSize, std::uint64_t offset);

    void Begin(const SecretKey& key, std::span<const std::uint8_t, StreamHeaderBytes> header);
    StreamPosition Position() const;
    void Restore(const StreamPosition& position);

    // The next message and its tag: ERROR_SUCCESS, ERROR_HANDLE_EOF when the
    // file ends where a frame would start, ERROR_INVALID_DATA for a frame
    // that is cut short, too long or fails to authenticate (Forged() tells
    // the last apart).
    DWORD Next(std::vector<std::uint8_t>& message, unsigned char& tag,
               std::span<const std::uint8_t> additionalData = {});
    bool AtEnd() const { return reader_.Offset() >= fileSize_; }
    // Whether the last failure of Next was a whole frame that did not
    // authenticate: with the first frame, a wrong key.
    bool Forged() const { return forged_; }

private:
    FileReader reader_;
    std::uint64_t fileSize_;
    Wiped<crypto_secretstream_xchacha20poly1305_state> state_;
    std::vector<std::uint8_t> cipher_;
    bool forged_ = false;
};

}  // namespace nimbrel::cedb
