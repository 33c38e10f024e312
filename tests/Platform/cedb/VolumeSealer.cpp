/*
 * Builds the file front to back in one byte vector: fixed fields, cost limits, salt, stream
 * header, then a length and a sealed frame for each message. The 48 bytes before the stream header
 * go into the first frame as additional data, so changing them later breaks its authentication.
 * One stream state runs through the pushes in turn, which ties each frame to its place.
 */
#include "VolumeSealer.h"

#include <sodium.h>

namespace nimbrel::test {

std::vector<std::uint8_t> SealVolume(const std::vector<std::vector<std::uint8_t>>& messages,
                                     std::u16string_view password)
{
    std::vector<std::uint8_t> file = {'N', 'B', 'C', 'E', 'D', 'B', 'V', 0x1A, 1, 0, 0, 0, 2, 0, 0, 0};
    auto put64 = [&](std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put64(crypto_pwhash_OPSLIMIT_MIN);
    put64(crypto_pwhash_MEMLIMIT_MIN);
    std::uint8_t salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    file.insert(file.end(), salt, salt + sizeof salt);
    const std::vector<std::uint8_t> authenticated = file;

    std::vector<std::uint8_t> passwordBytes;
    // The password is hashed as UTF-16 with the low byte first and no terminator: u'A' gives 0x41,
    // 0x00.
    for (char16_t unit : password) {
        passwordBytes.push_back(static_cast<std::uint8_t>(unit));
        passwordBytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    std::uint8_t key[32];
    if (crypto_pwhash(key, sizeof key, reinterpret_cast<const char*>(passwordBytes.data()), passwordBytes.size(), salt,
                      crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    crypto_secretstream_xchacha20poly1305_state state;
    std::uint8_t header[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    crypto_secretstream_xchacha20poly1305_init_push(&state, header, key);
    file.insert(file.end(), header, header + sizeof header);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto& message = messages[i];
        std::vector<std::uint8_t> cipher(message.size() + crypto_secretstream_xchacha20poly1305_ABYTES);
        const bool first = i == 0;
        const bool last = i + 1 == messages.size();
        crypto_secretstream_xchacha20poly1305_push(
            &state, cipher.data(), nullptr, message.data(), message.size(), first ? authenticated.data() : nullptr,
            first ? authenticated.size() : 0,
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        // The length counts the sealed bytes, 17 more than the message: 10 bytes give 27, stored
        // as 1B 00 00 00.
        for (int b = 0; b < 4; ++b)
            file.push_back(static_cast<std::uint8_t>(cipher.size() >> (8 * b)));
        file.insert(file.end(), cipher.begin(), cipher.end());
    }
    return file;
}

}  // namespace nimbrel::test
