// Random damage to a real resource file and to its templates: whatever the
// bytes, the validator and the parsers answer without reading outside them
// (AddressSanitizer watches every run), and a damaged file never passes the
// validator.
#include <gtest/gtest.h>

#include <random>

#include "resources/IconImage.h"
#include "resources/ResourceFormat.h"
#include "resources/StringResource.h"
#include "resources/Templates.h"

extern "C" const unsigned char nimbrel_resource_data[];
extern "C" const std::size_t nimbrel_resource_size;

namespace nimbrel::resources {
namespace {

constexpr int kRounds = 1500;

std::vector<std::uint8_t> Fixture()
{
    return {nimbrel_resource_data, nimbrel_resource_data + nimbrel_resource_size};
}

void Mutate(std::vector<std::uint8_t>& bytes, std::mt19937& random)
{
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
        const std::size_t at = random() % bytes.size();
        switch (random() % 5) {
        case 0: bytes[at] = static_cast<std::uint8_t>(random()); break;
        case 1: bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
        case 2: bytes[at] = (random() % 2) ? 0xFF : 0x00; break;
        case 3: bytes.resize(at); break;
        default: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random())); break;
        }
    }
}

// Parses one block with every parser, as a careless caller might.
void ParseEverything(std::span<const std::uint8_t> data)
{
    auto copy = std::make_unique<std::uint8_t[]>(data.size() + 1);
    std::copy(data.begin(), data.end(), copy.get());
    const std::span<const std::uint8_t> exact(copy.get(), data.size());
    (void)ParseDialogTemplate(exact.data(), exact.size());
    (void)ParseMenuTemplate(exact.data(), exact.size());
    (void)ParseAcceleratorTable(exact.data(), exact.size());
    (void)ParseIconGroup(exact);
    (void)DecodeIconImage(exact);
}

TEST(Mutation, DamagedFilesAreRefusedOrReadSafely)
{
    const auto original = Fixture();
    std::mt19937 random(20240601);
    int validated = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto bytes = original;
        Mutate(bytes, random);
        const bool valid = ResourceFile::Validate(bytes);
        if (bytes != original) {
            EXPECT_FALSE(valid) << "round " << round;
        }
        const auto file = ResourceFile::Open(bytes);
        if (valid) {
            EXPECT_TRUE(file);
        }
        if (!file)
            continue;
        ++validated;
        for (std::size_t i = 0; i < file->Count(); ++i) {
            const ResourceEntry entry = file->Entry(i);
            ParseEverything(entry.data);
            if (!(entry.name & kNameFlag)) {
                (void)StoredString(*file, entry.name);
                (void)LoadIconPixels(*file, ResourceKey::Number(static_cast<std::uint16_t>(entry.name)), 20, 20, 32);
            }
        }
    }
    // Some damage leaves the structure intact (a changed data byte): those
    // files were opened and all their entries parsed above.
    EXPECT_GT(validated, 0);
}

TEST(Mutation, DamagedTemplatesAreParsedSafely)
{
    const auto original = Fixture();
    const auto file = ResourceFile::Open(original);
    ASSERT_TRUE(file);
    std::mt19937 random(777);
    for (std::size_t i = 0; i < file->Count(); ++i) {
        const auto data = file->Entry(i).data;
        for (int round = 0; round < 100; ++round) {
            std::vector<std::uint8_t> bytes(data.begin(), data.end());
            Mutate(bytes, random);
            ParseEverything(bytes);
        }
    }
}

}  // namespace
}  // namespace nimbrel::resources
