// Seals plaintext messages into a volume file as the volume format describes
// it (header, Argon2id at its smallest cost, one secretstream whose last
// message carries the final tag). Written from the format's description and
// apart from the volume writer, so that tests and the fuzzer can make files
// with any content that still authenticates.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nimbrel::test {

// Empty when the key derivation fails.
std::vector<std::uint8_t> SealVolume(const std::vector<std::vector<std::uint8_t>>& messages,
                                     std::u16string_view password);

}  // namespace nimbrel::test
