// The resource file format: what the resource compiler writes (a data file
// such as NimbrelRes.dll, or the bytes embedded into an executable) and what
// the resources area reads. It uses only the standard library so that the
// compiler can build it without the platform.
//
// Layout (all numbers little-endian, offsets from the start of the file):
//
//   Header, 32 bytes
//     0  8  magic "NIMBRES" followed by 0x1A
//     8  2  version, 1
//    10  2  header size, 32
//    12  4  entry count
//    16  4  file size: the file is exactly this long
//    20  8  reserved, 0
//    28  4  checksum: CRC-32 (the zlib polynomial) of bytes 0-27 followed by
//           every byte after the header (directory, names and data)
//   Directory at 32: entry count entries of 20 bytes
//     0  4  type: a number 1-65535, or kNameFlag | offset of a name record
//     4  4  name: the same
//     8  2  language (LANGID; 0 is neutral)
//    10  2  reserved, 0
//    12  4  offset of the data, a multiple of 4, after the directory
//    16  4  size of the data
//   Name records, at offsets that are multiples of 4 after the directory:
//     a 16-bit length n (1 or more), n UTF-16 units, a 16-bit zero.
//   Data: the resources' bytes in the platform's layouts (DLGTEMPLATE, menu
//     templates, ACCEL tables, icon groups and 32-bit icon images), except for
//     strings: each string of a string table is its own RT_STRING resource,
//     named by the string's id, holding the UTF-16 text and a zero terminator,
//     so that a pointer to the stored text is a complete zero-terminated text.
//
// A reader must be handed bytes that start at a 4-byte boundary; every data
// block then starts at one too, which the DWORD-aligned dialog templates and
// the UTF-16 texts rely on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel::resources {

inline constexpr std::uint8_t kMagic[8] = {'N', 'I', 'M', 'B', 'R', 'E', 'S', 0x1A};
inline constexpr std::uint16_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kEntrySize = 20;
inline constexpr std::uint32_t kNameFlag = 0x80000000u;

// Resource types by the platform's numbers.
inline constexpr std::uint16_t kTypeIcon = 3;
inline constexpr std::uint16_t kTypeMenu = 4;
inline constexpr std::uint16_t kTypeDialog = 5;
inline constexpr std::uint16_t kTypeString = 6;
inline constexpr std::uint16_t kTypeAccelerator = 9;
inline constexpr std::uint16_t kTypeRcData = 10;
inline constexpr std::uint16_t kTypeGroupIcon = 14;

// A resource type or name: a number (1-65535), or a text when id is 0.
struct ResourceKey {
    std::uint16_t id = 0;
    std::u16string name;

    static ResourceKey Number(std::uint16_t value) { return ResourceKey{value, {}}; }
    static ResourceKey Text(std::u16string value) { return ResourceKey{0, std::move(value)}; }
    bool operator==(const ResourceKey&) const = default;
};

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// One directory entry of an opened file.
struct ResourceEntry {
    std::size_t index = 0;
    std::uint32_t type = 0;  // raw fields: a number, or kNameFlag | offset
    std::uint32_t name = 0;
    std::uint16_t language = 0;
    std::span<const std::uint8_t> data;
};

// A read-only view of a resource file. Open checks the structure (header,
// directory, names, every offset and size against the bytes), so nothing read
// through the view can lie outside them; Validate also checks the checksum
// and refuses duplicate entries.
class ResourceFile {
public:
    static std::optional<ResourceFile> Open(std::span<const std::uint8_t> bytes);
    static bool Validate(std::span<const std::uint8_t> bytes);

    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    std::size_t Count() const { return count_; }
    ResourceEntry Entry(std::size_t index) const;

    // The first entry of that type and name; with a language, only an entry
    // of exactly that language, otherwise a neutral one before any other.
    std::optional<std::size_t> Find(const ResourceKey& type, const ResourceKey& name,
                                    std::optional<std::uint16_t> language = std::nullopt) const;

    // Whether a raw type or name field stands for the key (texts compare
    // without regard to ASCII letter case, as resource names do).
    bool Matches(std::uint32_t field, const ResourceKey& key) const;

    // The directory entry that starts exactly at p, or the entry whose data
    // holds p.
    std::optional<std::size_t> EntryAt(const void* p) const;
    std::optional<std::size_t> EntryHolding(const void* p) const;
    const std::uint8_t* EntryAddress(std::size_t index) const { return bytes_.data() + kHeaderSize + index * kEntrySize; }

private:
    ResourceFile(std::span<const std::uint8_t> bytes, std::size_t count) : bytes_(bytes), count_(count) {}

    std::span<const std::uint8_t> bytes_;
    std::size_t count_ = 0;
};

// Builds a resource file from resources added in order.
class ResourceFileBuilder {
public:
    // False when an entry of the same type, name and language was added before,
    // or when a text key is empty or longer than 65535 units.
    bool Add(ResourceKey type, ResourceKey name, std::uint16_t language, std::vector<std::uint8_t> data);
    std::vector<std::uint8_t> Build() const;

private:
    struct Pending {
        ResourceKey type;
        ResourceKey name;
        std::uint16_t language;
        std::vector<std::uint8_t> data;
    };
    std::vector<Pending> entries_;
};

}  // namespace nimbrel::resources
