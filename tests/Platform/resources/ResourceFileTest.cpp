// The resource file container: lookups, and damaged files refused before
// anything is read from them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "resources/ResourceFormat.h"
#include "support/CaseName.h"

namespace nimbrel::resources {
namespace {

// Gives a byte list a form that fits in a test macro: the parentheses protect its commas, which in
// a bare braced list would split the macro's arguments.
std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint8_t> list)
{
    return std::vector<std::uint8_t>(list);
}

// A dialog id 5, a named RCDATA, a string in two languages.
std::vector<std::uint8_t> SampleFile()
{
    // The German string is added before the neutral one, so a lookup without a language can't
    // succeed merely by returning whichever was added first.
    ResourceFileBuilder builder;
    EXPECT_TRUE(builder.Add(ResourceKey::Number(kTypeDialog), ResourceKey::Number(5), 0, Bytes({1, 2, 3, 4, 5})));
    EXPECT_TRUE(builder.Add(ResourceKey::Number(kTypeRcData), ResourceKey::Text(u"Blob"), 0, Bytes({9, 8, 7})));
    EXPECT_TRUE(builder.Add(ResourceKey::Number(kTypeString), ResourceKey::Number(200), 0x0407, Bytes({'d', 0, 0, 0})));
    EXPECT_TRUE(builder.Add(ResourceKey::Number(kTypeString), ResourceKey::Number(200), 0, Bytes({'n', 0, 0, 0})));
    return builder.Build();
}

// Copies with memcpy, so the offset needs no alignment. The value is read in the machine's own
// byte order, and the caller keeps at + 4 within the bytes.
std::uint32_t ReadDword(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Overwrites four bytes in place and never grows the vector.
void WriteDword(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// After a deliberate change, recompute the size and checksum so that only
// the structural checks can notice it.
void Reseal(std::vector<std::uint8_t>& bytes)
{
    // The size goes in first because it lies within the 28 bytes that the checksum covers.
    WriteDword(bytes, 16, static_cast<std::uint32_t>(bytes.size()));
    std::uint32_t crc = Crc32(std::span(bytes).first(28));
    // The first result seeds the second call, which makes one checksum over two ranges. The bytes
    // from 28 to the end of the header are left out, since the checksum is stored there.
    crc = Crc32(std::span(bytes).subspan(kHeaderSize), crc);
    WriteDword(bytes, 28, crc);
}

// Gives the file offset of a field in a directory entry. The directory follows the header
// directly, with entries of equal size. The tests use field 0 for the type, 4 for the name or id,
// 12 for the data's offset and 16 for its size.
std::size_t EntryField(std::size_t entry, std::size_t field)
{
    return kHeaderSize + entry * kEntrySize + field;
}

TEST(ResourceFile, BuiltFileValidatesAndFinds)
{
    const auto bytes = SampleFile();
    ASSERT_TRUE(ResourceFile::Validate(bytes));
    const auto file = ResourceFile::Open(bytes);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Count(), 4u);

    const auto dialog = file->Find(ResourceKey::Number(kTypeDialog), ResourceKey::Number(5));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(std::vector<std::uint8_t>(file->Entry(*dialog).data.begin(), file->Entry(*dialog).data.end()), Bytes({1, 2, 3, 4, 5}));
    // Checks the address in memory rather than the offset in the file, so it also depends on the
    // buffer itself starting on a four-byte boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(file->Entry(*dialog).data.data()) % 4, 0u);
    EXPECT_FALSE(file->Find(ResourceKey::Number(kTypeDialog), ResourceKey::Number(6)));
    // Id 5 exists, but only as a dialog; type and name must match together.
    EXPECT_FALSE(file->Find(ResourceKey::Number(kTypeMenu), ResourceKey::Number(5)));

    // Names compare without regard to case; a name never matches a number.
    EXPECT_TRUE(file->Find(ResourceKey::Number(kTypeRcData), ResourceKey::Text(u"BLOB")));
    // A prefix of a stored name is not a match.
    EXPECT_FALSE(file->Find(ResourceKey::Number(kTypeRcData), ResourceKey::Text(u"Blo")));
    EXPECT_FALSE(file->Find(ResourceKey::Number(kTypeRcData), ResourceKey::Number(1)));

    // Without a language the neutral entry comes first; with one, only that one.
    const auto neutral = file->Find(ResourceKey::Number(kTypeString), ResourceKey::Number(200));
    ASSERT_TRUE(neutral);
    EXPECT_EQ(file->Entry(*neutral).data[0], 'n');
    const auto german = file->Find(ResourceKey::Number(kTypeString), ResourceKey::Number(200), 0x0407);
    ASSERT_TRUE(german);
    EXPECT_EQ(file->Entry(*german).data[0], 'd');
    EXPECT_FALSE(file->Find(ResourceKey::Number(kTypeString), ResourceKey::Number(200), 0x040C));

    // EntryAt accepts only the exact address of an entry, whereas EntryHolding accepts an address
    // anywhere in an entry's data.
    EXPECT_EQ(file->EntryAt(file->EntryAddress(2)), 2u);
    EXPECT_FALSE(file->EntryAt(file->EntryAddress(2) + 1));
    // The dialog has 5 bytes, so offset 4 is the last one inside and offset 5 is already outside,
    // even if padding follows it.
    EXPECT_EQ(file->EntryHolding(file->Entry(*dialog).data.data() + 4), *dialog);
    EXPECT_FALSE(file->EntryHolding(file->Entry(*dialog).data.data() + 5));
    // The first byte of the file is in the header, which is no entry's data.
    EXPECT_FALSE(file->EntryHolding(bytes.data()));
}

TEST(ResourceFile, BuilderRefusesDuplicatesAndEmptyNames)
{
    ResourceFileBuilder builder;
    // An entry may have no data at all; only the key decides whether it is accepted.
    EXPECT_TRUE(builder.Add(ResourceKey::Number(kTypeMenu), ResourceKey::Number(1), 0, {}));
    EXPECT_FALSE(builder.Add(ResourceKey::Number(kTypeMenu), ResourceKey::Number(1), 0, {}));
    // The language is part of the key, so the same type and id in another language is a new entry.
    EXPECT_TRUE(builder.Add(ResourceKey::Number(kTypeMenu), ResourceKey::Number(1), 0x0409, {}));
    EXPECT_FALSE(builder.Add(ResourceKey::Number(kTypeMenu), ResourceKey::Text(u""), 0, {}));
    // Refused additions leave the builder usable, and it still produces a valid file from the two
    // that were accepted.
    EXPECT_TRUE(ResourceFile::Validate(builder.Build()));
}

TEST(ResourceFile, TruncatedAtEveryOffsetIsRefused)
{
    const auto bytes = SampleFile();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + size);
        EXPECT_FALSE(ResourceFile::Open(cut));
        EXPECT_FALSE(ResourceFile::Validate(cut));
    }
}

TEST(ResourceFile, ExtraBytesAreRefused)
{
    auto bytes = SampleFile();
    // Every entry still lies within the bytes, but the size stored in the header is now one less
    // than the real one.
    bytes.push_back(0);
    EXPECT_FALSE(ResourceFile::Open(bytes));
}

TEST(ResourceFile, FlippedByteFailsTheChecksum)
{
    const auto original = SampleFile();
    // One position each in the header, the first entry, the last entry and the data. The checksum
    // is left stale, so even a change that keeps the structure plausible is noticed.
    for (std::size_t at : {std::size_t(12), EntryField(0, 8), EntryField(3, 16), original.size() - 1}) {
        SCOPED_TRACE(at);
        auto bytes = original;
        bytes[at] ^= 0x01;
        EXPECT_FALSE(ResourceFile::Validate(bytes));
    }
}

TEST(ResourceFile, BytesOffAFourByteBoundaryAreRefused)
{
    const auto bytes = SampleFile();
    std::vector<std::uint8_t> shifted(bytes.size() + 4);
    // The vector's storage is aligned, so starting 2 bytes in puts an otherwise intact file at an
    // address that isn't a multiple of 4.
    std::memcpy(shifted.data() + 2, bytes.data(), bytes.size());
    EXPECT_FALSE(ResourceFile::Open(std::span(shifted.data() + 2, bytes.size())));
}

// A structural change to the sample file, applied before Reseal, so it must be noticed even when
// size and checksum agree with the bytes.
struct Damage {
    std::string name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    bool openRefuses;  // false: only Validate notices (a duplicate entry)
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, IsRefused)
{
    auto bytes = SampleFile();
    GetParam().apply(bytes);
    // Without this, Validate would refuse every case for its checksum and the structural checks
    // would go untested.
    Reseal(bytes);
    EXPECT_FALSE(ResourceFile::Validate(bytes));
    // Open succeeds exactly when openRefuses is false, so the test also pins down what Open lets
    // through.
    EXPECT_EQ(ResourceFile::Open(bytes).has_value(), !GetParam().openRefuses);
}

// The named entry is entry 1; its name field holds kNameFlag | offset.
std::size_t NameRecordOffset(const std::vector<std::uint8_t>& bytes)
{
    // Clearing the flag leaves an offset from the start of the file, which the cases below use
    // directly as an index.
    return ReadDword(bytes, EntryField(1, 4)) & ~kNameFlag;
}

// A name record is a two-byte length, the characters and a terminator, so for "Blob" the
// terminator is at 2 + 2 * 4 = 10. The size 0xFFFFFFF0 catches a bound computed as offset + size
// in 32 bits: 0x100 + 0xFFFFFFF0 wraps to 0xF0 and looks small. The duplicate is made by copying
// entry 2 over entry 3, which gives two entries with one key.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    ::testing::Values(
        Damage{"wrong magic", [](auto& b) { b[0] = 'X'; }, true},
        Damage{"wrong version", [](auto& b) { b[8] = 2; }, true},
        Damage{"wrong header size", [](auto& b) { b[10] = 36; }, true},
        Damage{"reserved header field", [](auto& b) { b[20] = 1; }, true},
        Damage{"more entries than fit", [](auto& b) { WriteDword(b, 12, 1000); }, true},
        Damage{"data beyond the end", [](auto& b) { WriteDword(b, EntryField(0, 12), static_cast<std::uint32_t>(b.size() + 4)); }, true},
        Damage{"size beyond the end", [](auto& b) { WriteDword(b, EntryField(3, 16), 0xFFFFFFF0u); }, true},
        Damage{"data off a boundary", [](auto& b) { WriteDword(b, EntryField(0, 12), ReadDword(b, EntryField(0, 12)) + 2); }, true},
        Damage{"data inside the directory", [](auto& b) { WriteDword(b, EntryField(0, 12), kHeaderSize); }, true},
        Damage{"type id 0", [](auto& b) { WriteDword(b, EntryField(0, 0), 0); }, true},
        Damage{"id above 65535", [](auto& b) { WriteDword(b, EntryField(0, 4), 0x10000); }, true},
        Damage{"reserved entry field", [](auto& b) { b[EntryField(2, 10)] = 1; }, true},
        Damage{"name beyond the end", [](auto& b) { WriteDword(b, EntryField(1, 4), kNameFlag | static_cast<std::uint32_t>(b.size())); }, true},
        Damage{"name without terminator", [](auto& b) { b[NameRecordOffset(b) + 2 + 2 * 4] = 'x'; }, true},
        Damage{"name longer than the file", [](auto& b) { b[NameRecordOffset(b)] = 0xFF; b[NameRecordOffset(b) + 1] = 0xFF; }, true},
        Damage{"empty name", [](auto& b) { b[NameRecordOffset(b)] = 0; }, true},
        Damage{"duplicate entry",
               [](auto& b) { std::memmove(b.data() + EntryField(3, 0), b.data() + EntryField(2, 0), kEntrySize); }, false}),
    nimbrel::test::NameOfCase());

}  // namespace
}  // namespace nimbrel::resources
