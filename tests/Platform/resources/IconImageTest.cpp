// Choosing the icon image for a size and scaling it when no image fits.
#include <gtest/gtest.h>

#include "RoundTripIds.h"
#include "resources/IconImage.h"
#include "support/CaseName.h"

extern "C" const unsigned char nimbrel_resource_data[];
extern "C" const std::size_t nimbrel_resource_size;

namespace nimbrel::resources {
namespace {

struct Choice {
    std::string name;
    std::vector<int> sizes;  // square images of the group, in order
    int asked;
    int chosen;
};

void PrintTo(const Choice& c, std::ostream* out)
{
    *out << c.name;
}

class IconChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(IconChoice, PicksTheNearestFittingImage)
{
    std::vector<IconGroupEntry> group;
    for (int size : GetParam().sizes)
        group.push_back(IconGroupEntry{size, size, 32, 0, static_cast<std::uint16_t>(group.size() + 1)});
    EXPECT_EQ(ChooseIconImage(group, GetParam().asked, GetParam().asked).width, GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Table, IconChoice,
                         ::testing::Values(Choice{"exact small", {16, 32}, 16, 16}, Choice{"exact large", {16, 32}, 32, 32},
                                           Choice{"between takes the larger", {16, 32}, 20, 32},
                                           Choice{"above all takes the largest", {16, 32, 48}, 64, 48},
                                           Choice{"below all takes the smallest", {32, 16}, 8, 16},
                                           Choice{"single image", {32}, 16, 32}),
                         nimbrel::test::NameOfCase());

IconPixels Checkerboard(int size, std::uint32_t a, std::uint32_t b)
{
    IconPixels pixels{size, size, std::vector<std::uint32_t>(std::size_t(size) * size)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            pixels.argb[std::size_t(y) * size + x] = ((x + y) % 2) ? b : a;
    }
    return pixels;
}

TEST(IconScaling, AveragesInPremultipliedAlpha)
{
    // Opaque red beside transparent black: half as opaque, and still pure red,
    // since the transparent pixels carry no colour.
    const auto scaled = ScaleIcon(Checkerboard(4, 0xFFFF0000u, 0x00000000u), 2, 2);
    ASSERT_EQ(scaled.argb.size(), 4u);
    for (std::uint32_t pixel : scaled.argb)
        EXPECT_EQ(pixel, 0x80FF0000u);

    const auto opaque = ScaleIcon(Checkerboard(4, 0xFF000000u, 0xFFFFFFFFu), 1, 1);
    EXPECT_EQ(opaque.argb[0], 0xFF808080u);
}

TEST(IconScaling, EnlargingRepeatsPixels)
{
    IconPixels two{2, 1, {0xFF0000FFu, 0xFF00FF00u}};
    const auto scaled = ScaleIcon(two, 4, 2);
    EXPECT_EQ(scaled.argb, (std::vector<std::uint32_t>{0xFF0000FFu, 0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u, 0xFF0000FFu,
                                                       0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u}));
}

TEST(IconImageLayout, AlphaOrMaskMakesTransparency)
{
    const IconPixels pixels{2, 2, {0xFF112233u, 0x00000000u, 0x80445566u, 0xFFFFFFFFu}};
    const auto encoded = EncodeIconImage(pixels);
    const auto decoded = DecodeIconImage(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->argb, pixels.argb);

    // An image whose alpha bytes are all zero takes its transparency from the
    // AND mask: the transparent pixel's mask bit is set by the encoder.
    auto legacy = encoded;
    for (std::size_t i = 0; i < 4; ++i)
        legacy[kIconHeaderSize + 4 * i + 3] = 0;
    const auto fromMask = DecodeIconImage(legacy);
    ASSERT_TRUE(fromMask);
    EXPECT_EQ(fromMask->argb, (std::vector<std::uint32_t>{0xFF112233u, 0x00000000u, 0xFF445566u, 0xFFFFFFFFu}));
}

TEST(IconLoading, FromTheFixtureAtAnySize)
{
    const auto file = ResourceFile::Open({nimbrel_resource_data, nimbrel_resource_size});
    ASSERT_TRUE(file);
    const auto group = ResourceKey::Number(IDI_GROUP);

    const auto exact = LoadIconPixels(*file, group, 16, 16, 32);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->width, 16);
    EXPECT_EQ(exact->argb[0], 0xFF00FF00u);

    const auto scaled = LoadIconPixels(*file, group, 24, 24, 32);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->width, 24);
    EXPECT_EQ(scaled->height, 24);
    EXPECT_EQ(scaled->argb[12 * 24 + 12], 0xFF0000FFu);  // the 32-pixel image's blue

    // Size 0: the image nearest to the default size, at its own size.
    const auto natural = LoadIconPixels(*file, group, 0, 0, 32);
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->width, 32);

    EXPECT_FALSE(LoadIconPixels(*file, ResourceKey::Number(999), 16, 16, 32));
}

}  // namespace
}  // namespace nimbrel::resources
