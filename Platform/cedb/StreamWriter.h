// The writing side of the volume's encrypted stream: each message becomes
// one frame (a 32-bit length and the secretstream ciphertext).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <sodium.h>

#include "cedb/SecretKey.h"
#include "cedb/VolumeFormat.h"
#include "windef.h"

namespace nimbrel::cedb {

class FileWriter;

class StreamWriter {
public:
    // Starts a stream with the key; its header goes to *header.
    StreamWriter(FileWriter& out, const SecretKey& key, std::array<std::uint8_t, StreamHeaderBytes>& header);

    DWORD Push(std::span<const std::uint8_t> message, std::span<const std::uint8_t> additionalData = {});
    // The last message: it carries the final tag.
    DWORD PushFinal(std::span<const std::uint8_t> message);

private:
    DWORD PushTagged(std::span<const std::uint8_t> message, std::span<const std::uint8_t> additionalData,
                     unsigned char tag);

    FileWriter& out_;
    Wiped<crypto_secretstream_xchacha20poly1305_state> state_;
    std::vector<std::uint8_t> frame_;
};

}  // namespace nimbrel::cedb
