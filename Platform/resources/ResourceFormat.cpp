/*
 * Reads, checks and builds resource files: a header, a directory of fixed-size entries, then name
 * records and data. ResourceFile is a view of bytes it does not own, so they must outlive it and
 * the entries it hands out. Open checks the directory's offsets and lengths once, and Entry,
 * Matches and Find depend on that instead of checking again. Validate adds the checksum and a
 * search for duplicate keys. ResourceFileBuilder collects entries with Add, and Build lays them
 * out for Open to read.
 */
#include "resources/ResourceFormat.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace nimbrel::resources {

namespace {

// Each table entry is the effect of shifting one byte value through the checksum, lowest bit
// first, which lets Crc32 work by bytes instead of bits.
constexpr std::array<std::uint32_t, 256> MakeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto kCrcTable = MakeCrcTable();

// Put together from single bytes, so neither the host's byte order nor the alignment of p matters.
std::uint16_t ReadWord(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadDword(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// Overwrites bytes that already exist, so at + 1 must lie inside the vector.
void PutWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value)
{
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutDword(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Only a to z change; accented and other letters have to match exactly.
char16_t FoldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

struct Header {
    std::uint32_t count;
    std::uint32_t fileSize;
    std::uint32_t checksum;
};

std::optional<Header> ReadHeader(std::span<const std::uint8_t> bytes)
{
    // Tested first, because the reads below use fixed offsets inside the header.
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    const std::uint8_t* p = bytes.data();
    if (std::memcmp(p, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    if (ReadWord(p + 8) != kFormatVersion || ReadWord(p + 10) != kHeaderSize)
        return std::nullopt;
    // Build leaves these two fields at 0 by filling the header with zeros.
    if (ReadDword(p + 20) != 0 || ReadDword(p + 24) != 0)
        return std::nullopt;
    return Header{ReadDword(p + 12), ReadDword(p + 16), ReadDword(p + 28)};
}

// A name record at `offset` lies wholly inside the file, after the directory.
bool NameRecordFits(std::span<const std::uint8_t> bytes, std::size_t directoryEnd, std::uint32_t offset)
{
    // The offset is compared with the size before the subtraction, which would otherwise wrap.
    // Four bytes must be there before the length word is read; the full record is checked once its
    // length is known.
    if (offset < directoryEnd || offset % 4 != 0 || offset > bytes.size() || bytes.size() - offset < 4)
        return false;
    const std::size_t length = ReadWord(bytes.data() + offset);
    if (length == 0)
        return false;
    // A length word, the text and a closing zero word: 3 UTF-16 units take 2 + 6 + 2 = 10 bytes.
    const std::size_t recordSize = 2 + 2 * length + 2;
    if (bytes.size() - offset < recordSize)
        return false;
    return ReadWord(bytes.data() + offset + recordSize - 2) == 0;
}

bool KeyFieldValid(std::span<const std::uint8_t> bytes, std::size_t directoryEnd, std::uint32_t field)
{
    // A key field is either the offset of a name record, marked with kNameFlag, or a plain number
    // from 1 to 65535.
    if (field & kNameFlag)
        return NameRecordFits(bytes, directoryEnd, field & ~kNameFlag);
    return field >= 1 && field <= 0xFFFF;
}

// Reads without bounds checks, so the field must be a name that has passed KeyFieldValid.
std::u16string NameText(std::span<const std::uint8_t> bytes, std::uint32_t field)
{
    const std::size_t offset = field & ~kNameFlag;
    const std::size_t length = ReadWord(bytes.data() + offset);
    std::u16string text(length, u'\0');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char16_t>(ReadWord(bytes.data() + offset + 2 + 2 * i));
    return text;
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::size_t AlignUp(std::size_t value)
{
    return (value + 3) & ~std::size_t(3);
}

}  // namespace

// The complement on the way in undoes the one on the way out, so passing an earlier result as crc
// continues it as if both ranges were one.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc)
{
    crc = ~crc;
    for (std::uint8_t byte : bytes)
        crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::optional<ResourceFile> ResourceFile::Open(std::span<const std::uint8_t> bytes)
{
    // Stored offsets are multiples of 4, so an aligned start makes the name records and data
    // aligned in memory as well.
    if (reinterpret_cast<std::uintptr_t>(bytes.data()) % 4 != 0)
        return std::nullopt;
    const auto header = ReadHeader(bytes);
    // Equality refuses a file with bytes appended as well as a truncated one.
    if (!header || header->fileSize != bytes.size())
        return std::nullopt;
    // Dividing avoids a product that could overflow, and ReadHeader has made sure that the
    // subtraction cannot wrap.
    if (header->count > (bytes.size() - kHeaderSize) / kEntrySize)
        return std::nullopt;
    const std::size_t directoryEnd = kHeaderSize + std::size_t(header->count) * kEntrySize;
    for (std::size_t i = 0; i < header->count; ++i) {
        const std::uint8_t* entry = bytes.data() + kHeaderSize + i * kEntrySize;
        if (!KeyFieldValid(bytes, directoryEnd, ReadDword(entry)) || !KeyFieldValid(bytes, directoryEnd, ReadDword(entry + 4)))
            return std::nullopt;
        if (ReadWord(entry + 10) != 0)
            return std::nullopt;
        const std::uint32_t offset = ReadDword(entry + 12);
        const std::uint32_t size = ReadDword(entry + 16);
        // Comparing the size with what is left after the offset avoids a sum that could overflow.
        // Empty data at the very end of the file passes.
        if (offset < directoryEnd || offset % 4 != 0 || offset > bytes.size() || size > bytes.size() - offset)
            return std::nullopt;
    }
    return ResourceFile(bytes, header->count);
}

bool ResourceFile::Validate(std::span<const std::uint8_t> bytes)
{
    const auto file = Open(bytes);
    if (!file)
        return false;
    // The checksum covers the first 28 bytes and all from kHeaderSize on, leaving out the field at
    // 28 that stores it.
    std::uint32_t crc = Crc32(bytes.first(28));
    crc = Crc32(bytes.subspan(kHeaderSize), crc);
    if (crc != ReadDword(bytes.data() + 28))
        return false;
    // Compares each pair, so the time grows with the square of the count. The same type and name
    // may appear again in another language.
    for (std::size_t i = 0; i < file->Count(); ++i) {
        const ResourceEntry a = file->Entry(i);
        for (std::size_t j = i + 1; j < file->Count(); ++j) {
            const ResourceEntry b = file->Entry(j);
            if (a.language != b.language)
                continue;
            const auto sameKey = [&](std::uint32_t x, std::uint32_t y) {
                if ((x & kNameFlag) != (y & kNameFlag))
                    return false;
                if (!(x & kNameFlag))
                    return x == y;
                // Matches ignores ASCII case, so "Main" and "MAIN" count as the same name.
                return file->Matches(y, ResourceKey::Text(NameText(bytes, x)));
            };
            if (sameKey(a.type, b.type) && sameKey(a.name, b.name))
                return false;
        }
    }
    return true;
}

// The index must be below Count(). The data is a view into the file's bytes, not a copy.
ResourceEntry ResourceFile::Entry(std::size_t index) const
{
    const std::uint8_t* entry = EntryAddress(index);
    ResourceEntry result;
    result.index = index;
    result.type = ReadDword(entry);
    result.name = ReadDword(entry + 4);
    result.language = ReadWord(entry + 8);
    result.data = bytes_.subspan(ReadDword(entry + 12), ReadDword(entry + 16));
    return result;
}

// A number and a name never match each other, even when the name's text is the same digits.
bool ResourceFile::Matches(std::uint32_t field, const ResourceKey& key) const
{
    if (!(field & kNameFlag))
        return key.id != 0 && field == key.id;
    if (key.id != 0)
        return false;
    const std::size_t offset = field & ~kNameFlag;
    const std::size_t length = ReadWord(bytes_.data() + offset);
    if (length != key.name.size())
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const auto stored = static_cast<char16_t>(ReadWord(bytes_.data() + offset + 2 + 2 * i));
        if (FoldAscii(stored) != FoldAscii(key.name[i]))
            return false;
    }
    return true;
}

// With a language given, only an exact match counts. Without one, the first neutral entry wins
// even if others come before it.
std::optional<std::size_t> ResourceFile::Find(const ResourceKey& type, const ResourceKey& name,
                                              std::optional<std::uint16_t> language) const
{
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < count_; ++i) {
        const std::uint8_t* entry = EntryAddress(i);
        if (!Matches(ReadDword(entry), type) || !Matches(ReadDword(entry + 4), name))
            continue;
        // The low ten bits are the primary language: 0x0409 leaves 9, while 0x0400 leaves 0 and is
        // neutral.
        const std::uint16_t entryLanguage = ReadWord(entry + 8);
        if (language) {
            if (entryLanguage == *language)
                return i;
            continue;
        }
        // Primary language 0 is neutral: the one to take when no language is asked for.
        if ((entryLanguage & 0x3FF) == 0)
            return i;
        // Kept as a fallback in case no neutral entry follows.
        if (!first)
            first = i;
    }
    return first;
}

// Accepts only the exact start of a directory entry. The range test comes first so that the
// subtraction cannot wrap, and the remainder test refuses pointers into the middle of an entry.
std::optional<std::size_t> ResourceFile::EntryAt(const void* p) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    const auto directory = reinterpret_cast<std::uintptr_t>(bytes_.data() + kHeaderSize);
    if (address < directory || address >= directory + count_ * kEntrySize)
        return std::nullopt;
    if ((address - directory) % kEntrySize != 0)
        return std::nullopt;
    return (address - directory) / kEntrySize;
}

// The end of the range is exclusive, so empty data holds no address.
std::optional<std::size_t> ResourceFile::EntryHolding(const void* p) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    for (std::size_t i = 0; i < count_; ++i) {
        const auto data = Entry(i).data;
        const auto start = reinterpret_cast<std::uintptr_t>(data.data());
        if (address >= start && address < start + data.size())
            return i;
    }
    return std::nullopt;
}

bool ResourceFileBuilder::Add(ResourceKey type, ResourceKey name, std::uint16_t language, std::vector<std::uint8_t> data)
{
    // A name's length is stored in one word, hence the limit of 65535 units. A key with neither
    // number nor text has nothing to store.
    const auto storable = [](const ResourceKey& key) { return key.id != 0 || (!key.name.empty() && key.name.size() <= 0xFFFF); };
    if (!storable(type) || !storable(name))
        return false;
    for (const auto& entry : entries_) {
        if (entry.language == language && entry.type == type && entry.name == name)
            return false;
    }
    entries_.push_back(Pending{std::move(type), std::move(name), language, std::move(data)});
    return true;
}

// Space for the header and directory is reserved up front; names are appended first and data after
// them, and each position is written back into the directory. Positions are kept as indexes, not
// pointers, because growing the vector may move its storage.
std::vector<std::uint8_t> ResourceFileBuilder::Build() const
{
    std::vector<std::uint8_t> out(kHeaderSize + entries_.size() * kEntrySize, 0);
    const auto appendName = [&out](const ResourceKey& key) -> std::uint32_t {
        if (key.id != 0)
            return key.id;
        out.resize(AlignUp(out.size()), 0);
        const std::size_t at = out.size();
        // The zero fill supplies the closing zero word that NameRecordFits looks for.
        out.resize(at + 2 + 2 * key.name.size() + 2, 0);
        PutWord(out, at, static_cast<std::uint16_t>(key.name.size()));
        for (std::size_t i = 0; i < key.name.size(); ++i)
            PutWord(out, at + 2 + 2 * i, key.name[i]);
        return kNameFlag | static_cast<std::uint32_t>(at);
    };
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::size_t at = kHeaderSize + i * kEntrySize;
        // Names are not shared: two entries with the same text key get a record each.
        PutDword(out, at, appendName(entries_[i].type));
        PutDword(out, at + 4, appendName(entries_[i].name));
        PutWord(out, at + 8, entries_[i].language);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Padding goes in before the offset is taken, since Open refuses data that does not start
        // at a multiple of 4.
        out.resize(AlignUp(out.size()), 0);
        const std::size_t at = kHeaderSize + i * kEntrySize;
        PutDword(out, at + 12, static_cast<std::uint32_t>(out.size()));
        PutDword(out, at + 16, static_cast<std::uint32_t>(entries_[i].data.size()));
        out.insert(out.end(), entries_[i].data.begin(), entries_[i].data.end());
    }
    // Has to happen before the file size is written, as Open compares that field with the real
    // length.
    out.resize(AlignUp(out.size()), 0);
    std::copy(std::begin(kMagic), std::end(kMagic), out.begin());
    PutWord(out, 8, kFormatVersion);
    PutWord(out, 10, kHeaderSize);
    PutDword(out, 12, static_cast<std::uint32_t>(entries_.size()));
    PutDword(out, 16, static_cast<std::uint32_t>(out.size()));
    // Comes after all other writes, because it covers the count, the file size and everything
    // behind the header.
    std::uint32_t crc = Crc32(std::span(out).first(28));
    crc = Crc32(std::span(out).subspan(kHeaderSize), crc);
    PutDword(out, 28, crc);
    return out;
}

}  // namespace nimbrel::resources
