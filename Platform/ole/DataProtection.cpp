// CryptProtectData and CryptUnprotectData under the device key.
//
// A protected blob is "NDP1", a random 24-byte nonce and the secretbox
// (XSalsa20-Poly1305) of [description byte count, 32-bit little endian]
// [description, UTF-16][data]. The box is sealed with a key derived from the
// device key and the caller's entropy, so a blob only opens on the device
// that made it, with the same entropy, and any change to it is detected.
#include "wincrypt.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ole/DeviceKey.h"
#include "winbase.h"

namespace {

// These four bytes open every blob, and CryptUnprotectData refuses input that does not start with
// them before it derives a key.
constexpr unsigned char Magic[4] = {'N', 'D', 'P', '1'};
constexpr std::size_t NonceSize = crypto_secretbox_NONCEBYTES;
// The header is 4 + 24 = 28 bytes, and the sealed box starts right behind it.
constexpr std::size_t HeaderSize = sizeof(Magic) + NonceSize;
constexpr std::size_t LengthSize = 4;
// Blobs larger than this are refused: the sizes travel in 32-bit fields.
constexpr std::size_t MaxBlob = 0x7FFFFFFF;

// Plain text that is wiped before its memory goes back to the heap.
class SecretBuffer {
public:
    // The size is fixed for the buffer's lifetime. A vector that grew would move to a new block
    // and leave an unwiped copy of the plain text in the old one.
    explicit SecretBuffer(std::size_t size) : bytes_(size) {}
    ~SecretBuffer() { sodium_memzero(bytes_.data(), bytes_.size()); }
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;
    unsigned char* Data() { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::vector<unsigned char> bytes_;
};

// A null data pointer is accepted only with a count of zero, so later code may copy cbData bytes
// whenever the count is not zero.
bool ValidBlob(const DATA_BLOB* blob)
{
    return blob && (blob->pbData || blob->cbData == 0);
}

// The key that seals one blob: the device key hashed with the entropy.
DWORD SealingKey(const DATA_BLOB* entropy, unsigned char (&key)[crypto_secretbox_KEYBYTES])
{
    // DeviceKey wipes its own copy when this function returns. On a failed load the caller's key
    // buffer is left unset and must not be used.
    nimbrel::ole::DeviceKey deviceKey;
    if (const DWORD loaded = deviceKey.Load(); loaded != ERROR_SUCCESS)
        return loaded;
    static constexpr unsigned char Context[] = "nimbrel data protection";
    crypto_generichash_state state;
    // The hash is keyed with the device key. The output length given here goes into the hash, so
    // it has to be the same in the final call.
    crypto_generichash_init(&state, deviceKey.Bytes(), nimbrel::ole::DeviceKey::Size, sizeof(key));
    // sizeof counts the terminating zero too, so the context's bytes end before the entropy
    // begins. Changing this text changes every sealing key, and existing blobs would no longer
    // open.
    crypto_generichash_update(&state, Context, sizeof(Context));
    // Null entropy and entropy of zero bytes give the same key, so a blob sealed with one opens
    // with the other.
    if (entropy && entropy->cbData)
        crypto_generichash_update(&state, entropy->pbData, entropy->cbData);
    crypto_generichash_final(&state, key, sizeof(key));
    sodium_memzero(&state, sizeof(state));
    return ERROR_SUCCESS;
}

// Counts bytes, not characters, and leaves out the terminator: u"Mail" gives 8, null and an empty
// text give 0.
std::size_t DescriptionBytes(LPCWSTR description)
{
    std::size_t length = 0;
    while (description && description[length])
        ++length;
    return length * sizeof(WCHAR);
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

}  // namespace

BOOL WINAPI CryptProtectData(DATA_BLOB* dataIn, LPCWSTR description, DATA_BLOB* optionalEntropy, PVOID,
    CRYPTPROTECT_PROMPTSTRUCT*, DWORD, DATA_BLOB* dataOut)
{
    if (!ValidBlob(dataIn) || !dataOut || (optionalEntropy && !ValidBlob(optionalEntropy)))
        return Fail(ERROR_INVALID_PARAMETER);
    const std::size_t descriptionBytes = DescriptionBytes(description);
    const std::size_t plainSize = LengthSize + descriptionBytes + dataIn->cbData;
    // With the description u"Mail" and 10 data bytes, the plain text is 4 + 8 + 10 = 22 bytes and
    // the blob 28 + 16 + 22 = 66.
    const std::size_t blobSize = HeaderSize + crypto_secretbox_MACBYTES + plainSize;
    if (blobSize > MaxBlob)
        return Fail(ERROR_INVALID_PARAMETER);

    unsigned char key[crypto_secretbox_KEYBYTES];
    // Loading the device key also initialises libsodium, which the random nonce further down
    // depends on.
    if (const DWORD keyed = SealingKey(optionalEntropy, key); keyed != ERROR_SUCCESS)
        return Fail(keyed);

    SecretBuffer plain(plainSize);
    const auto count = static_cast<std::uint32_t>(descriptionBytes);
    // The count is written low byte first whatever the host's byte order: 8 becomes 08 00 00 00.
    for (std::size_t i = 0; i < LengthSize; ++i)
        plain.Data()[i] = static_cast<unsigned char>(count >> (8 * i));
    if (descriptionBytes)
        std::memcpy(plain.Data() + LengthSize, description, descriptionBytes);
    if (dataIn->cbData)
        std::memcpy(plain.Data() + LengthSize + descriptionBytes, dataIn->pbData, dataIn->cbData);

    // The caller owns this block once the call succeeds and releases it with LocalFree.
    auto* blob = static_cast<unsigned char*>(static_cast<void*>(LocalAlloc(LMEM_FIXED, blobSize)));
    if (!blob) {
        sodium_memzero(key, sizeof(key));
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    std::memcpy(blob, Magic, sizeof(Magic));
    unsigned char* nonce = blob + sizeof(Magic);
    // Blobs with the same entropy share one key, so each needs a nonce of its own; repeating one
    // would expose relations between their plain texts. It is stored unencrypted because opening
    // the box needs it.
    randombytes_buf(nonce, NonceSize);
    // Writes the 16-byte authentication tag and then the encrypted text, which fills the rest of
    // the blob exactly.
    crypto_secretbox_easy(blob + HeaderSize, plain.Data(), plain.Size(), nonce, key);
    sodium_memzero(key, sizeof(key));

    dataOut->pbData = blob;
    dataOut->cbData = static_cast<DWORD>(blobSize);
    return TRUE;
}

BOOL WINAPI CryptUnprotectData(DATA_BLOB* dataIn, LPWSTR* description, DATA_BLOB* optionalEntropy, PVOID,
    CRYPTPROTECT_PROMPTSTRUCT*, DWORD, DATA_BLOB* dataOut)
{
    if (!ValidBlob(dataIn) || !dataOut || (optionalEntropy && !ValidBlob(optionalEntropy)))
        return Fail(ERROR_INVALID_PARAMETER);
    // The outputs are cleared before the blob is examined, so a failure from here on leaves null
    // pointers rather than the caller's old values.
    if (description)
        *description = nullptr;
    dataOut->pbData = nullptr;
    dataOut->cbData = 0;

    const unsigned char* blob = dataIn->pbData;
    const std::size_t blobSize = dataIn->cbData;
    // The smallest blob, with no description and no data, has 28 + 16 + 4 = 48 bytes. The size is
    // tested first, so memcmp does not read from a null or shorter blob, and the subtractions
    // below cannot wrap.
    if (blobSize < HeaderSize + crypto_secretbox_MACBYTES + LengthSize || std::memcmp(blob, Magic, sizeof(Magic)) != 0)
        return Fail(ERROR_INVALID_DATA);

    unsigned char key[crypto_secretbox_KEYBYTES];
    if (const DWORD keyed = SealingKey(optionalEntropy, key); keyed != ERROR_SUCCESS)
        return Fail(keyed);
    SecretBuffer plain(blobSize - HeaderSize - crypto_secretbox_MACBYTES);
    // The tag is verified before anything is decrypted. Wrong entropy, another device's key and
    // altered bytes all fail here alike, with ERROR_INVALID_DATA.
    const int opened = crypto_secretbox_open_easy(
        plain.Data(), blob + HeaderSize, blobSize - HeaderSize, blob + sizeof(Magic), key);
    // Wiped before the result is tested, so both outcomes are covered.
    sodium_memzero(key, sizeof(key));
    if (opened != 0)
        return Fail(ERROR_INVALID_DATA);

    std::uint32_t descriptionBytes = 0;
    for (std::size_t i = 0; i < LengthSize; ++i)
        descriptionBytes |= static_cast<std::uint32_t>(plain.Data()[i]) << (8 * i);
    const std::size_t rest = plain.Size() - LengthSize;
    // For a plain text of 22 bytes, rest is 18; a count of 8 leaves 10 bytes of data. A count
    // above rest would make the subtraction below wrap, and an odd one is not whole UTF-16 units.
    if (descriptionBytes > rest || descriptionBytes % sizeof(WCHAR))
        return Fail(ERROR_INVALID_DATA);
    const std::size_t dataBytes = rest - descriptionBytes;

    HLOCAL data = LocalAlloc(LMEM_FIXED, dataBytes);
    // One more character than the blob holds, since the terminator is not stored in it.
    HLOCAL text = description ? LocalAlloc(LMEM_FIXED, descriptionBytes + sizeof(WCHAR)) : nullptr;
    // Both blocks are obtained before either is handed out, so a failure can give back whichever
    // one was made.
    if (!data || (description && !text)) {
        LocalFree(data);
        LocalFree(text);
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    if (dataBytes)
        std::memcpy(data, plain.Data() + LengthSize + descriptionBytes, dataBytes);
    if (description) {
        auto* characters = static_cast<WCHAR*>(static_cast<void*>(text));
        if (descriptionBytes)
            std::memcpy(characters, plain.Data() + LengthSize, descriptionBytes);
        characters[descriptionBytes / sizeof(WCHAR)] = 0;
        *description = characters;
    }
    dataOut->pbData = static_cast<BYTE*>(static_cast<void*>(data));
    dataOut->cbData = static_cast<DWORD>(dataBytes);
    return TRUE;
}
