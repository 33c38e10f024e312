/*
 * Converts the volume header between its fields and its fixed 72 bytes. Encode and Decode must
 * handle the fields in the same order and widths, since nothing in the bytes marks where a field
 * starts.
 */
#include "cedb/VolumeFormat.h"

#include <algorithm>
#include <vector>

#include "cedb/ByteCodec.h"
#include "cedb/KeyDerivation.h"
#include "winerror.h"

namespace nimbrel::cedb {

std::array<std::uint8_t, HeaderBytes> VolumeHeader::Encode() const
{
    std::vector<std::uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.Bytes(VolumeMagic);
    writer.U16(FormatVersion);
    writer.U16(0);
    writer.U32(KeyDerivationArgon2id);
    writer.U64(opsLimit);
    writer.U64(memLimit);
    writer.Bytes(salt);
    writer.Bytes(streamHeader);
    // The fields add up to 8 + 2 + 2 + 4 + 8 + 8 + 16 + 24 = 72 bytes, exactly HeaderBytes. A new
    // field would overrun this array unless the constants change too.
    std::array<std::uint8_t, HeaderBytes> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

DWORD VolumeHeader::Decode(std::span<const std::uint8_t, HeaderBytes> bytes, VolumeHeader& header)
{
    ByteReader reader(bytes);
    std::span<const std::uint8_t> magic;
    std::uint16_t version = 0;
    std::uint16_t reserved = 0;
    std::uint32_t derivation = 0;
    std::span<const std::uint8_t> salt;
    std::span<const std::uint8_t> streamHeader;
    reader.Bytes(VolumeMagic.size(), magic);
    if (!std::equal(magic.begin(), magic.end(), VolumeMagic.begin()))
        return ERROR_BAD_FORMAT;
    reader.U16(version);
    reader.U16(reserved);
    reader.U32(derivation);
    reader.U64(header.opsLimit);
    reader.U64(header.memLimit);
    reader.Bytes(SaltBytes, salt);
    reader.Bytes(StreamHeaderBytes, streamHeader);
    if (version != FormatVersion || reserved != 0 || derivation != KeyDerivationArgon2id)
        return ERROR_BAD_FORMAT;
    // The limits come from the file, so they are checked here, before a caller can derive a key
    // with them. On an error the header may be partly filled.
    if (!AcceptableCost({header.opsLimit, header.memLimit}))
        return ERROR_BAD_FORMAT;
    std::copy(salt.begin(), salt.end(), header.salt.begin());
    std::copy(streamHeader.begin(), streamHeader.end(), header.streamHeader.begin());
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::cedb
