/*
 * Reads the frames of a secretstream in order and returns each message decrypted and
 * authenticated. Begin sets the stream state from key and header and must come before Next, which
 * then advances file offset and state together. Position and Restore save and put back that pair,
 * which allows a later return to a frame already passed.
 */
#include "cedb/StreamReader.h"

#include "winerror.h"

namespace nimbrel::cedb {

StreamReader::StreamReader(const HostFile& file, std::uint64_t fileSize, std::uint64_t offset)
    : reader_(file, offset), fileSize_(fileSize)
{
}

void StreamReader::Begin(const SecretKey& key, std::span<const std::uint8_t, StreamHeaderBytes> header)
{
    // Fails only for a header of the wrong size, which the span rules out.
    crypto_secretstream_xchacha20poly1305_init_pull(&*state_, header.data(), key.Data());
}

StreamPosition StreamReader::Position() const
{
    StreamPosition position;
    position.offset = reader_.Offset();
    position.state = state_;
    return position;
}

void StreamReader::Restore(const StreamPosition& position)
{
    // Offset and state must be restored as a pair: the state decrypts only the frame that it had
    // reached, and another frame would fail to authenticate.
    reader_.Seek(position.offset);
    state_ = position.state;
}

DWORD StreamReader::Next(std::vector<std::uint8_t>& message, unsigned char& tag,
                         std::span<const std::uint8_t> additionalData)
{
    forged_ = false;
    if (AtEnd())
        return ERROR_HANDLE_EOF;
    std::uint8_t length[4];
    if (const DWORD error = reader_.Read(length, sizeof length))
        return error == ERROR_HANDLE_EOF ? ERROR_INVALID_DATA : error;
    const std::uint32_t cipherBytes = length[0] | (length[1] << 8) | (length[2] << 16) |
                                      (static_cast<std::uint32_t>(length[3]) << 24);
    constexpr std::size_t overhead = crypto_secretstream_xchacha20poly1305_ABYTES;
    // The length is checked against the rest of the file before anything is
    // allocated for it.
    const std::uint64_t left = fileSize_ > reader_.Offset() ? fileSize_ - reader_.Offset() : 0;
    // For a file of 100 bytes and a frame at 72, the offset is now 76 and left is 24. The overhead
    // is 17 bytes, so a length from 17 to 24 passes, for a message of at most 7 bytes.
    if (cipherBytes < overhead || cipherBytes > MaxMessageBytes + overhead || cipherBytes > left)
        return ERROR_INVALID_DATA;
    cipher_.resize(cipherBytes);
    if (const DWORD error = reader_.Read(cipher_.data(), cipherBytes))
        return error == ERROR_HANDLE_EOF ? ERROR_INVALID_DATA : error;
    message.resize(cipherBytes - overhead);
    // The additional data must equal what was given when the message was pushed, or a sound frame
    // is rejected too.
    if (crypto_secretstream_xchacha20poly1305_pull(&*state_, message.data(), nullptr, &tag, cipher_.data(),
                                                   cipherBytes, additionalData.data(), additionalData.size()) != 0) {
        forged_ = true;
        return ERROR_INVALID_DATA;
    }
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::cedb
