// Icons from the fixture compiled into this program: the nearest image,
// scaled when no image has the asked size, as gdi icons.
#include <gtest/gtest.h>

#include "RoundTripIds.h"
#include "gdi/Surface.h"
#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::resources {
namespace {

// Holds one icon read back as pixels. Pixels run row by row, so (x, y) is argb[y * width + x],
// with alpha in the top byte of each value.
struct IconPixelsOf {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Takes a HANDLE because LoadImageW returns one for every image type. A failed read is recorded
// without ending the test, and the caller then sees whatever was filled in, starting from 0 by 0
// and no pixels.
IconPixelsOf Read(HANDLE icon)
{
    IconPixelsOf pixels;
    EXPECT_TRUE(gdi::GetIconPixels(static_cast<HICON>(icon), &pixels.width, &pixels.height, &pixels.argb));
    return pixels;
}

class IconResources : public ::testing::Test {
protected:
    test::TempDevice device_;
    HINSTANCE program_ = GetModuleHandleW(nullptr);
};

TEST_F(IconResources, ExactSizeIsTheImageItself)
{
    HANDLE icon = LoadImageW(program_, MAKEINTRESOURCEW(IDI_GROUP), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    const auto pixels = Read(icon);
    EXPECT_EQ(pixels.width, 16);
    EXPECT_EQ(pixels.height, 16);
    EXPECT_EQ(pixels.argb[0], 0xFF00FF00u);
    EXPECT_EQ(pixels.argb[1], 0xFFFF0000u);
    // Index 15 is the last pixel of the first row. Only its alpha is compared, so the colour under
    // a fully transparent pixel doesn't matter.
    EXPECT_EQ(pixels.argb[15] >> 24, 0u);
    DestroyIcon(static_cast<HICON>(icon));
}

TEST_F(IconResources, OtherSizesAreScaledFromTheNearestLarger)
{
    HANDLE icon = LoadImageW(program_, MAKEINTRESOURCEW(IDI_GROUP), IMAGE_ICON, 24, 24, 0);
    ASSERT_NE(icon, nullptr);
    const auto pixels = Read(icon);
    EXPECT_EQ(pixels.width, 24);
    // Row 12, column 12 of a 24-pixel-wide image is index 300, near the centre and away from edges
    // where scaling could blend.
    EXPECT_EQ(pixels.argb[12 * 24 + 12], 0xFF0000FFu);  // from the blue 32-pixel image
    DestroyIcon(static_cast<HICON>(icon));

    // A group with only a 16-pixel image is enlarged.
    HANDLE large = LoadImageW(program_, MAKEINTRESOURCEW(IDI_SMALL), IMAGE_ICON, 32, 32, 0);
    ASSERT_NE(large, nullptr);
    const auto enlarged = Read(large);
    EXPECT_EQ(enlarged.width, 32);
    EXPECT_EQ(enlarged.argb[0], 0xFF00FF00u);
    // Going from 16 to 32 doubles each pixel, so output pixels 0 and 1 both come from source pixel
    // 0 and must be equal.
    EXPECT_EQ(enlarged.argb[1], 0xFF00FF00u);
    DestroyIcon(static_cast<HICON>(large));
}

TEST_F(IconResources, DefaultSizeIsTheSystemIconSize)
{
    const int size = GetSystemMetrics(SM_CXICON);
    HICON icon = LoadIconW(program_, MAKEINTRESOURCEW(IDI_GROUP));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Read(icon).width, size);
    DestroyIcon(icon);

    // Size 0 without LR_DEFAULTSIZE asks for the image's own size, so the answer is 16 and not the
    // system metric used above.
    HANDLE natural = LoadImageW(program_, MAKEINTRESOURCEW(IDI_SMALL), IMAGE_ICON, 0, 0, 0);
    ASSERT_NE(natural, nullptr);
    EXPECT_EQ(Read(natural).width, 16);
    DestroyIcon(static_cast<HICON>(natural));
}

TEST_F(IconResources, Errors)
{
    const struct {
        const char* what;
        HINSTANCE instance;
        LPCWSTR name;
        UINT type;
        // Passed as both width and height.
        int size;
        UINT flags;
        DWORD error;
    } cases[] = {
        {"bitmaps are not provided", program_, MAKEINTRESOURCEW(IDI_GROUP), IMAGE_BITMAP, 16, 0, ERROR_NOT_SUPPORTED},
        {"files are not read", program_, u"icon.png", IMAGE_ICON, 16, LR_LOADFROMFILE, ERROR_NOT_SUPPORTED},
        {"missing icon", program_, MAKEINTRESOURCEW(999), IMAGE_ICON, 16, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"negative size", program_, MAKEINTRESOURCEW(IDI_GROUP), IMAGE_ICON, -1, 0, ERROR_INVALID_PARAMETER},
        {"huge size", program_, MAKEINTRESOURCEW(IDI_GROUP), IMAGE_ICON, 100000, 0, ERROR_INVALID_PARAMETER},
        {"no platform icons", nullptr, MAKEINTRESOURCEW(32512), IMAGE_ICON, 16, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the code left by the previous case, which could otherwise match the expected one.
        SetLastError(0);
        EXPECT_EQ(LoadImageW(c.instance, c.name, c.type, c.size, c.size, c.flags), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

}  // namespace
}  // namespace nimbrel::resources
