// Image lists: adding, replacing and removing icons by index, drawing the
// list's own copies, and the failure results for bad handles and indexes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "windows.h"
#include "commctrl.h"

#include "ListHost.h"
#include "gdi/Surface.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

std::uint32_t PixelOf(COLORREF color)
{
    return (std::uint32_t(GetRValue(color)) << 16) | (std::uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 0);
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override { ImageList_Destroy(list); }

    TempDevice device;
    HIMAGELIST list = nullptr;
};

TEST_F(ImageListTest, IconsAreAddedReplacedAndRemovedByIndex)
{
    HICON red = MakeIcon(16, RGB(255, 0, 0));
    HICON green = MakeIcon(16, RGB(0, 255, 0));
    // No initial room and no growth still take every icon, as the program's
    // lists rely on.
    EXPECT_EQ(ImageList_AddIcon(list, red), 0);
    EXPECT_EQ(ImageList_AddIcon(list, green), 1);
    EXPECT_EQ(ImageList_AddIcon(list, red), 2);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 1, red), 1);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 3, red), -1);
    EXPECT_EQ(ImageList_ReplaceIcon(list, -2, red), -1);
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, nullptr), -1);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_TRUE(ImageList_Remove(list, 1));
    EXPECT_FALSE(ImageList_Remove(list, 2));
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    EXPECT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    DestroyIcon(red);
    DestroyIcon(green);
}

TEST_F(ImageListTest, DrawsItsOwnScaledCopyAfterTheIconIsGone)
{
    HICON big = MakeIcon(32, RGB(0, 0, 255));
    ASSERT_EQ(ImageList_AddIcon(list, big), 0);
    ASSERT_TRUE(DestroyIcon(big));

    gdi::Surface surface(40, 40, 0x00FFFFFF);
    HDC dc = gdi::CreateDeviceContext(&surface, POINT{0, 0}, RECT{0, 0, 40, 40}, nullptr);
    EXPECT_TRUE(ImageList_Draw(list, 0, dc, 10, 10, ILD_TRANSPARENT));
    const auto at = [&](int x, int y) { return surface.pixels[std::size_t(y) * 40 + x]; };
    EXPECT_EQ(at(17, 17), PixelOf(RGB(0, 0, 255)));
    EXPECT_EQ(at(27, 27), 0x00FFFFFFu);  // 16 pixels wide, not 32

    // ILD_NORMAL fills the square with the background colour when one is
    // set: the corner, a quarter covered by the icon, shows yellow, not white.
    EXPECT_EQ(at(10, 10) & 0xFF, 0xFFu);
    ImageList_SetBkColor(list, RGB(255, 255, 0));
    EXPECT_TRUE(ImageList_Draw(list, 0, dc, 20, 20, ILD_NORMAL));
    EXPECT_LT(at(20, 20) & 0xFF, 0x80u);
    EXPECT_EQ(at(20, 20) >> 8, at(10, 10) >> 8);
    EXPECT_FALSE(ImageList_Draw(list, 1, dc, 0, 0, ILD_NORMAL));
    gdi::DestroyDeviceContext(dc);

    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    EXPECT_FALSE(ImageList_GetIconSize(list, nullptr, &cy));
}

// Every function on a handle that is not a live list gives its failure.
struct BadHandleCase {
    std::string name;
    std::function<bool(HIMAGELIST)> fails;
};

class ImageListBadHandle : public ::testing::TestWithParam<BadHandleCase> {
protected:
    TempDevice device;
};

TEST_P(ImageListBadHandle, GivesTheFailureResult)
{
    HIMAGELIST destroyed = ImageList_Create(16, 16, ILC_COLOR32, 0, 0);
    ASSERT_TRUE(ImageList_Destroy(destroyed));
    // A handle is not given out again, so the destroyed one stays bad.
    HIMAGELIST live = ImageList_Create(16, 16, ILC_COLOR32, 0, 0);
    EXPECT_TRUE(GetParam().fails(destroyed));
    EXPECT_TRUE(GetParam().fails(nullptr));
    EXPECT_TRUE(GetParam().fails(reinterpret_cast<HIMAGELIST>(0x1234567)));
    ImageList_Destroy(live);
}

HICON SharedIcon()
{
    static HICON icon = MakeIcon(16, RGB(1, 2, 3));
    return icon;
}

INSTANTIATE_TEST_SUITE_P(Functions, ImageListBadHandle,
    ::testing::Values(
        BadHandleCase{"Destroy", [](HIMAGELIST l) { return !ImageList_Destroy(l); }},
        BadHandleCase{"GetImageCount", [](HIMAGELIST l) { return ImageList_GetImageCount(l) == 0; }},
        BadHandleCase{"AddIcon", [](HIMAGELIST l) { return ImageList_AddIcon(l, SharedIcon()) == -1; }},
        BadHandleCase{"Remove", [](HIMAGELIST l) { return !ImageList_Remove(l, -1); }},
        BadHandleCase{"Draw", [](HIMAGELIST l) { return !ImageList_Draw(l, 0, nullptr, 0, 0, ILD_NORMAL); }},
        BadHandleCase{"GetIconSize",
            [](HIMAGELIST l) {
                int cx = 7;
                int cy = 7;
                return !ImageList_GetIconSize(l, &cx, &cy) && cx == 7 && cy == 7;
            }},
        BadHandleCase{"GetIcon", [](HIMAGELIST l) { return ImageList_GetIcon(l, 0, ILD_NORMAL) == nullptr; }}),
    NameOfCase());

TEST(ImageListCreate, RefusesSizesThatAreNotPositive)
{
    TempDevice device;
    EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR32, 0, 0), nullptr);
    EXPECT_EQ(ImageList_Create(16, -1, ILC_COLOR32, 0, 0), nullptr);
}

}  // namespace
}  // namespace nimbrel::test
