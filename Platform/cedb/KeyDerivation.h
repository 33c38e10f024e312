// The volume key from the password: Argon2id with a random salt per volume
// and limits recorded in the volume header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "windef.h"

namespace nimbrel::cedb {

class SecretKey;

struct KeyDerivationCost {
    std::uint64_t opsLimit;
    std::uint64_t memLimit;
};

// What new volumes use: the interactive limits of Argon2id, unless changed
// with SetKeyDerivationCost.
KeyDerivationCost CurrentKeyDerivationCost();
// For tests and benchmarks that mount many volumes. Limits outside
// AcceptableCost are refused (false).
bool SetKeyDerivationCost(KeyDerivationCost cost);
void ResetKeyDerivationCost();

// The limits a volume header may ask for: from the smallest Argon2id allows
// up to its moderate limits, so a made-up header cannot make the mount spend
// unbounded memory or time.
bool AcceptableCost(KeyDerivationCost cost);

// ERROR_SUCCESS, or ERROR_NOT_ENOUGH_MEMORY when Argon2id cannot get its memory.
DWORD DeriveKey(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt, KeyDerivationCost cost,
                SecretKey& key);

}  // namespace nimbrel::cedb
