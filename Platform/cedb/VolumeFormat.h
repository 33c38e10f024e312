// The volume file.
//
// A volume file is a fixed header followed by one encrypted stream. All
// numbers are little-endian.
//
//   offset  size  header field
//        0     8  magic "NBCEDBV\x1A"
//        8     2  format version, 1
//       10     2  reserved, 0
//       12     4  key derivation: 2 (Argon2id 1.3)
//       16     8  Argon2id operations limit
//       24     8  Argon2id memory limit in bytes
//       32    16  random salt
//       48    24  header of the stream (crypto_secretstream_xchacha20poly1305)
//       72        frames
//
// The key is Argon2id(password, salt, limits): the password's UTF-16LE code
// units, 32 bytes of key. The stream is a sequence of frames, each a 32-bit
// length followed by that many bytes of one secretstream message. Every
// message begins with a type byte:
//
//   'V'  volume: u32 number of databases, u32 next object id. The first
//        message; the header bytes 0-47 are its additional data, so a header
//        that was changed fails to authenticate like a wrong password.
//   'D'  database: u32 object id, the name (u32 count and UTF-16LE units),
//        u32 type, u32 number of records, u32 size of its records, FILETIME
//        of the last change (u32 low, u32 high), u16 number of property
//        definitions and each as u32 property id and u32 flags (ascending
//        ids), u16 number of sort orders and each as u16 number of keys and
//        each key as u32 property id and u32 sort flags. It is followed by
//        its records once for every sort order it has (once in written order
//        when it has none), each copy in that order.
//   'R'  record: u32 object id, u16 number of values, then each value as
//        u32 property id and the value by the id's type: 2 bytes (I2, UI2),
//        4 bytes (I4, UI4, BOOL), 8 bytes (R8, FILETIME), u32 count and the
//        UTF-16LE units (LPWSTR) or the bytes (BLOB).
//   'E'  end: u32 number of databases, u64 number of records of all copies.
//        The one message with the final tag, followed by nothing.
//
// The secretstream chains its messages, so a removed, repeated, reordered or
// altered frame fails to authenticate, and a file without its final message
// is incomplete. The mount reads the whole file before it hands out anything.
// A message's plaintext is at most MaxMessageBytes; a record's at most
// MaxRecordBytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <sodium.h>

#include "windef.h"

namespace nimbrel::cedb {

inline constexpr std::array<std::uint8_t, 8> VolumeMagic = {'N', 'B', 'C', 'E', 'D', 'B', 'V', 0x1A};
inline constexpr std::uint16_t FormatVersion = 1;
inline constexpr std::uint32_t KeyDerivationArgon2id = 2;

inline constexpr std::size_t SaltBytes = crypto_pwhash_SALTBYTES;
inline constexpr std::size_t StreamHeaderBytes = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
inline constexpr std::size_t AuthenticatedHeaderBytes = 48;
inline constexpr std::size_t HeaderBytes = AuthenticatedHeaderBytes + StreamHeaderBytes;
static_assert(SaltBytes == 16 && StreamHeaderBytes == 24);

inline constexpr std::size_t MaxRecordBytes = 1u << 20;
inline constexpr std::size_t MaxMessageBytes = 2u << 20;

enum class MessageType : std::uint8_t {
    Volume = 'V',
    Database = 'D',
    Record = 'R',
    End = 'E',
};

struct VolumeHeader {
    std::uint64_t opsLimit = 0;
    std::uint64_t memLimit = 0;
    std::array<std::uint8_t, SaltBytes> salt{};
    std::array<std::uint8_t, StreamHeaderBytes> streamHeader{};

    std::array<std::uint8_t, HeaderBytes> Encode() const;
    // ERROR_SUCCESS, or ERROR_BAD_FORMAT for bytes that are not a header of
    // this format (other magic, version, key derivation or limits out of range).
    static DWORD Decode(std::span<const std::uint8_t, HeaderBytes> bytes, VolumeHeader& header);
};

}  // namespace nimbrel::cedb
