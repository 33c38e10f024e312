/*
 * Keeps records in an unnamed temporary file, each as a 4-byte little-endian length and an
 * XChaCha20-Poly1305 ciphertext. Append seals a record under the spool's own key and reports its
 * offset; a Reader started at such an offset walks the frames from there. The offset is also the
 * nonce, so writer and reader must agree on where a frame starts. Flush has to come between
 * appending and reading.
 */
#include "cedb/Spool.h"

#include <array>

#include <sodium.h>

#include "cedb/VolumeFormat.h"
#include "winerror.h"

namespace nimbrel::cedb {
namespace {

constexpr std::size_t SealBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Each run of a merge has a reader; small buffers keep many of them cheap.
constexpr std::size_t ReaderBufferBytes = 16 * 1024;

// Puts the offset into the first 8 of the 24 nonce bytes, low byte first, and leaves the rest
// zero: offset 0x0102 gives 02 01 00 and so on. Frames start at different offsets and each spool
// has its own key, so no nonce repeats under one key.
std::array<std::uint8_t, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES> NonceFor(std::uint64_t offset)
{
    std::array<std::uint8_t, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES> nonce{};
    for (std::size_t i = 0; i < 8; ++i)
        nonce[i] = static_cast<std::uint8_t>(offset >> (8 * i));
    return nonce;
}

}  // namespace

Spool::Spool() : writer_(file_, 0) {}

DWORD Spool::Create(const std::filesystem::path& folder, std::unique_ptr<Spool>& spool)
{
    std::unique_ptr<Spool> created(new Spool);
    if (const DWORD error = HostFile::CreateAnonymous(folder, created->file_))
        return error;
    crypto_aead_xchacha20poly1305_ietf_keygen(created->key_.Data());
    spool = std::move(created);
    return ERROR_SUCCESS;
}

DWORD Spool::Append(std::span<const std::uint8_t> record, std::uint64_t& offset)
{
    if (record.size() > MaxRecordBytes)
        return ERROR_INVALID_PARAMETER;
    offset = writer_.Offset();
    // A record of 100 bytes becomes 116 sealed bytes and a frame of 120, so the next record starts
    // 120 bytes further on.
    const std::size_t sealedBytes = record.size() + SealBytes;
    frame_.resize(4 + sealedBytes);
    for (std::size_t i = 0; i < 4; ++i)
        frame_[i] = static_cast<std::uint8_t>(sealedBytes >> (8 * i));
    const auto nonce = NonceFor(offset);
    crypto_aead_xchacha20poly1305_ietf_encrypt(frame_.data() + 4, nullptr, record.data(), record.size(), nullptr, 0,
                                               nullptr, nonce.data(), key_.Data());
    return writer_.Write(frame_.data(), frame_.size());
}

Spool::Reader::Reader(const Spool& spool, std::uint64_t offset)
    : spool_(spool), reader_(spool.file_, offset, ReaderBufferBytes)
{
}

DWORD Spool::Reader::Next(std::vector<std::uint8_t>& record)
{
    // Taken before the length is read, because reading moves the offset on and the nonce belongs
    // to the frame's start.
    const std::uint64_t offset = reader_.Offset();
    std::uint8_t length[4];
    if (const DWORD error = reader_.Read(length, sizeof length))
        return error == ERROR_HANDLE_EOF ? ERROR_INVALID_DATA : error;
    const std::uint32_t sealedBytes = length[0] | (length[1] << 8) | (length[2] << 16) |
                                      (static_cast<std::uint32_t>(length[3]) << 24);
    // The lower bound keeps the subtraction below from wrapping; the upper one mirrors the limit
    // in Append and bounds the allocation.
    if (sealedBytes < SealBytes || sealedBytes > MaxRecordBytes + SealBytes)
        return ERROR_INVALID_DATA;
    sealed_.resize(sealedBytes);
    if (const DWORD error = reader_.Read(sealed_.data(), sealedBytes))
        return error == ERROR_HANDLE_EOF ? ERROR_INVALID_DATA : error;
    record.resize(sealedBytes - SealBytes);
    const auto nonce = NonceFor(offset);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(record.data(), nullptr, nullptr, sealed_.data(), sealedBytes,
                                                   nullptr, 0, nonce.data(), spool_.key_.Data()) != 0)
        return ERROR_INVALID_DATA;
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::cedb
