/*
 * Turns a password and salt into the volume key with libsodium's Argon2id, and holds the
 * process-wide cost that can be read, replaced or reset. One range check guards both a new setting
 * and each derivation, so a cost taken from a header meets the same limits as one set here.
 * DeriveKey uses the cost it is given and does not look at the shared setting.
 */
#include "cedb/KeyDerivation.h"

#include <atomic>

#include <sodium.h>

#include "cedb/SecretKey.h"
#include "winerror.h"

namespace nimbrel::cedb {
namespace {

constexpr KeyDerivationCost DefaultCost{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};

std::atomic<std::uint64_t> opsLimit{DefaultCost.opsLimit};
std::atomic<std::uint64_t> memLimit{DefaultCost.memLimit};

}  // namespace

KeyDerivationCost CurrentKeyDerivationCost()
{
    return {opsLimit.load(), memLimit.load()};
}

bool SetKeyDerivationCost(KeyDerivationCost cost)
{
    if (!AcceptableCost(cost))
        return false;
    opsLimit = cost.opsLimit;
    memLimit = cost.memLimit;
    return true;
}

void ResetKeyDerivationCost()
{
    opsLimit = DefaultCost.opsLimit;
    memLimit = DefaultCost.memLimit;
}

bool AcceptableCost(KeyDerivationCost cost)
{
    return cost.opsLimit >= crypto_pwhash_OPSLIMIT_MIN && cost.opsLimit <= crypto_pwhash_OPSLIMIT_MODERATE &&
           cost.memLimit >= crypto_pwhash_MEMLIMIT_MIN && cost.memLimit <= crypto_pwhash_MEMLIMIT_MODERATE;
}

DWORD DeriveKey(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt, KeyDerivationCost cost,
                SecretKey& key)
{
    // crypto_pwhash takes the salt as a bare pointer and reads a fixed crypto_pwhash_SALTBYTES
    // from it, so a shorter span must be refused first.
    if (salt.size() != crypto_pwhash_SALTBYTES || !AcceptableCost(cost))
        return ERROR_INVALID_PARAMETER;
    const int result = crypto_pwhash(key.Data(), SecretKey::Bytes, reinterpret_cast<const char*>(password.data()),
                                     password.size(), salt.data(), cost.opsLimit,
                                     static_cast<std::size_t>(cost.memLimit), crypto_pwhash_ALG_ARGON2ID13);
    if (result != 0) {
        // The caller's key object outlives this call, so nothing of a failed derivation may stay
        // in it.
        key.Wipe();
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::cedb
