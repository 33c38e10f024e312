/*
 * Encrypts messages into one secretstream and writes each as a length-prefixed frame. The
 * constructor starts the stream and yields the header that a reader needs to begin; Push and
 * PushFinal differ only in the tag they pass to PushTagged. Messages can be read back only in the
 * order they were pushed.
 */
#include "cedb/StreamWriter.h"

#include "cedb/FileWriter.h"
#include "winerror.h"

namespace nimbrel::cedb {

StreamWriter::StreamWriter(FileWriter& out, const SecretKey& key, std::array<std::uint8_t, StreamHeaderBytes>& header)
    : out_(out)
{
    crypto_secretstream_xchacha20poly1305_init_push(&*state_, header.data(), key.Data());
}

DWORD StreamWriter::Push(std::span<const std::uint8_t> message, std::span<const std::uint8_t> additionalData)
{
    return PushTagged(message, additionalData, crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
}

DWORD StreamWriter::PushFinal(std::span<const std::uint8_t> message)
{
    return PushTagged(message, {}, crypto_secretstream_xchacha20poly1305_TAG_FINAL);
}

DWORD StreamWriter::PushTagged(std::span<const std::uint8_t> message, std::span<const std::uint8_t> additionalData,
                               unsigned char tag)
{
    if (message.size() > MaxMessageBytes)
        return ERROR_INVALID_PARAMETER;
    // A message of 10 bytes gives 27 cipher bytes and a frame of 31, with 27 0 0 0 as its length.
    const std::size_t cipherBytes = message.size() + crypto_secretstream_xchacha20poly1305_ABYTES;
    frame_.resize(4 + cipherBytes);
    for (std::size_t i = 0; i < 4; ++i)
        frame_[i] = static_cast<std::uint8_t>(cipherBytes >> (8 * i));
    // This advances the stream state before the frame is written, so after a failed write the
    // stream cannot be continued.
    crypto_secretstream_xchacha20poly1305_push(&*state_, frame_.data() + 4, nullptr, message.data(), message.size(),
                                               additionalData.data(), additionalData.size(), tag);
    return out_.Write(frame_.data(), frame_.size());
}

}  // namespace nimbrel::cedb
