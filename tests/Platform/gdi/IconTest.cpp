/*
 * Builds icons from 32-bit pixels, draws them onto a white canvas and compares the blended result,
 * then checks reading back, destruction and refused arguments. The parameterised suite uses one 2
 * by 2 icon with opaque, half and fully transparent pixels, so each drawing mode and scale shows a
 * different pattern. Pixels carry alpha in the top byte and colours that are not premultiplied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Canvas.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::gdi::test {
namespace {

constexpr std::uint32_t opaqueRed = 0xFFFF0000;
// Transparent, yet with a colour, so a mode that ignores alpha reveals it as solid blue.
constexpr std::uint32_t clearBlue = 0x000000FF;
constexpr std::uint32_t halfBlue = 0x800000FF;
constexpr std::uint32_t opaqueGreen = 0xFF00FF00;

// Blue at 128/255 over white.
constexpr std::uint32_t halfBlueOnWhite = 0x7F7FFF;

struct IconCase {
    std::string name;
    // Zero for width or height means the icon's own size.
    int width;
    int height;
    UINT flags;
    std::vector<std::uint32_t> expected;  // rows of the drawn area, from (1, 1)
};

void PrintTo(const IconCase& c, std::ostream* out)
{
    *out << c.name;
}

class IconDrawing : public ::testing::TestWithParam<IconCase> {
protected:
    void SetUp() override
    {
        // Row by row: red and clear blue on top, half blue and green below.
        const std::uint32_t pixels[] = {opaqueRed, clearBlue, halfBlue, opaqueGreen};
        icon = CreateIconFromPixels(2, 2, pixels);
        ASSERT_NE(icon, nullptr);
    }
    void TearDown() override { EXPECT_TRUE(DestroyIcon(icon)); }

    nimbrel::test::TempDevice device;
    Canvas canvas{8, 8};
    HICON icon = nullptr;
};

TEST_P(IconDrawing, BlendsByAlphaAndScales)
{
    const IconCase& c = GetParam();
    ASSERT_TRUE(DrawIconEx(canvas.dc, 1, 1, icon, c.width, c.height, 0, nullptr, c.flags));
    const int width = c.width ? c.width : 2;
    const int height = c.height ? c.height : 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t expected = c.expected[std::size_t(y) * width + x];
            const std::uint32_t actual = canvas.Pixel(1 + x, 1 + y);
            // Channels are compared one by one, with a tolerance of one step for rounding in the
            // blend. The top byte is left out.
            for (int shift : {0, 8, 16}) {
                EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), 1)
                    << "pixel " << x << "," << y;
            }
        }
    }
    // Drawing starts at (1, 1), so column 0 must stay untouched. The left edge is exact because
    // the first pixel changes in all the cases; the other edges are upper bounds.
    EXPECT_EQ(canvas.Changed().left, 1);
    EXPECT_LE(canvas.Changed().right, 1 + width);
    EXPECT_LE(canvas.Changed().bottom, 1 + height);
}

// Half blue over white keeps 127 of red and green and gives 128 + 127 = 255 of blue. When shrunk
// to one pixel, coverage is 159.5, so white adds 95.5: red and green come to 63.75 + 95.5, about
// 0x9F, and blue to 32 + 95.5, about 0x80. The mask alone scales white by what alpha leaves: 0 for
// opaque, 127 for half, 255 for clear.
INSTANTIATE_TEST_SUITE_P(Gdi, IconDrawing,
    ::testing::Values(
        IconCase{"own_size", 0, 0, DI_NORMAL, {0xFF0000, background, halfBlueOnWhite, 0x00FF00}},
        IconCase{"doubled", 4, 4, DI_NORMAL,
            {0xFF0000, 0xFF0000, background, background, 0xFF0000, 0xFF0000, background, background,
                halfBlueOnWhite, halfBlueOnWhite, 0x00FF00, 0x00FF00, halfBlueOnWhite, halfBlueOnWhite, 0x00FF00,
                0x00FF00}},
        // One pixel averaging all four premultiplied: red and green 255 / 4,
        // blue 128 / 4, coverage (255 + 0 + 128 + 255) / 4 over white.
        IconCase{"shrunk_to_one", 1, 1, DI_NORMAL, {0x9F9F80}},
        IconCase{"image_only_ignores_alpha", 0, 0, DI_IMAGE, {0xFF0000, 0x0000FF, 0x0000FF, 0x00FF00}},
        IconCase{"mask_only_darkens", 0, 0, DI_MASK, {0x000000, background, 0x7F7F7F, 0x000000}}),
    nimbrel::test::NameOfCase());

class Icons : public ::testing::Test {
protected:
    nimbrel::test::TempDevice device;
    Canvas canvas{40, 40};
};

TEST_F(Icons, DefaultSizeAndBackgroundBrush)
{
    // Fully transparent, so whatever changes on the canvas comes from the brush. The icon is 16
    // pixels wide, which tells its own size apart from the system size that DI_DEFAULTSIZE
    // selects.
    const std::vector<std::uint32_t> pixels(16 * 16, 0x00000000);
    HICON icon = CreateIconFromPixels(16, 16, pixels.data());
    ASSERT_TRUE(DrawIconEx(canvas.dc, 2, 2, icon, 0, 0, 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)),
        DI_NORMAL | DI_DEFAULTSIZE));
    EXPECT_EQ(canvas.Changed(), (RECT{2, 2, 2 + GetSystemMetrics(SM_CXICON), 2 + GetSystemMetrics(SM_CYICON)}));
    EXPECT_TRUE(DestroyIcon(icon));
    // A destroyed handle is recognised: destroying it again and drawing with it both fail.
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST_F(Icons, PixelsCanBeReadBackForCopies)
{
    // Six different values in a 3 by 2 icon expose swapped sides or row order. Their alpha is
    // zero, so a store of premultiplied colours would read back as zeros.
    const std::uint32_t pixels[] = {1, 2, 3, 4, 5, 6};
    HICON icon = CreateIconFromPixels(3, 2, pixels);
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> copy;
    ASSERT_TRUE(GetIconPixels(icon, &width, &height, &copy));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(copy, std::vector<std::uint32_t>(pixels, pixels + 6));
    DestroyIcon(icon);
    EXPECT_FALSE(GetIconPixels(icon, &width, &height, &copy));
}

TEST_F(Icons, BadSizesAndFlagsAreRefused)
{
    const std::uint32_t pixel = opaqueRed;
    EXPECT_EQ(CreateIconFromPixels(0, 1, &pixel), nullptr);
    EXPECT_EQ(CreateIconFromPixels(1, -1, &pixel), nullptr);
    EXPECT_EQ(CreateIconFromPixels(1, 1, nullptr), nullptr);
    // The product is 10,000,000,000, beyond 32 bits, and the array holds one pixel, so the size
    // must be refused before any pixel is read.
    EXPECT_EQ(CreateIconFromPixels(100000, 100000, &pixel), nullptr);
    HICON icon = CreateIconFromPixels(1, 1, &pixel);
    EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, icon, -1, 1, 0, nullptr, DI_NORMAL));
    // With neither the image nor the mask flag there is nothing to draw.
    EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, icon, 1, 1, 0, nullptr, 0));
    EXPECT_FALSE(DrawIconEx(nullptr, 0, 0, icon, 1, 1, 0, nullptr, DI_NORMAL));
    // The refusal must leave the icon intact, which the next two calls confirm.
    EXPECT_FALSE(DeleteObject(icon)) << "icons go with DestroyIcon";
    EXPECT_TRUE(DrawIcon(canvas.dc, 0, 0, icon));
    EXPECT_TRUE(DestroyIcon(icon));
}

}  // namespace
}  // namespace nimbrel::gdi::test
