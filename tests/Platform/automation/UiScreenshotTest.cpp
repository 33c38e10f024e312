/*
 * Takes screenshots of the running form through the tool and checks their pixels against the
 * window rectangles in the tree. Each case sets the screen's size and density, starts the program,
 * and reads the PNG back with libpng into a Picture. The checks look for dark text where text
 * should be and one colour where the form is empty, so they do not depend on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <memory>

#include "AutomationIds.h"
#include "AutomationTesting.h"
#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

using nlohmann::json;

struct Picture {
    int width = 0;
    int height = 0;
    // Rows from the top down, three bytes a pixel, with no padding between rows.
    std::vector<unsigned char> rgb;

    // Gives the pixel as 0xRRGGBB; x and y must lie inside the picture. In a picture 240 wide,
    // pixel (2, 1) starts at byte (1 * 240 + 2) * 3 = 726.
    std::uint32_t At(int x, int y) const
    {
        const std::size_t i = (std::size_t(y) * width + x) * 3;
        return (std::uint32_t(rgb[i]) << 16) | (std::uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
    }

    // Pixels inside the rectangle [l, t, r, b] that are darker than grey.
    int DarkPixels(const json& rect) const
    {
        int dark = 0;
        for (int y = rect[1].get<int>(); y < rect[3].get<int>(); ++y) {
            for (int x = rect[0].get<int>(); x < rect[2].get<int>(); ++x) {
                const std::uint32_t pixel = At(x, y);
                // All three channels must be below 0x80, so pure red (0xFF0000) does not count as
                // dark. The right and bottom edges are outside the rectangle.
                dark += ((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && (pixel & 0xFF) < 0x80;
            }
        }
        return dark;
    }
};

Picture ReadPng(const std::filesystem::path& path)
{
    png_image image;
    // libpng's simplified API wants the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    // Must come before PNG_IMAGE_SIZE, which works out the buffer size from the format. libpng
    // converts whatever the file holds to 8-bit RGB.
    image.format = PNG_FORMAT_RGB;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which At relies on.
    if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr))
        ADD_FAILURE() << path << ": " << image.message;
    return picture;
}

struct ScreenCase {
    std::string name;
    int width;
    int height;
    int dpi;
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class UiScreenshotTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override
    {
        const auto& c = GetParam();
        device::SetConfig("screen.width", std::to_string(c.width));
        device::SetConfig("screen.height", std::to_string(c.height));
        device::SetConfig("screen.dpi", std::to_string(c.dpi));
        // The program starts only after the screen is configured. As a plain member it would start
        // in the fixture's constructor, before SetUp.
        program_ = std::make_unique<TestProgram>();
        WaitForForm();
    }

    Picture Screenshot(const std::string& name)
    {
        const auto path = device_.Path() / name;
        const ToolResult result = RunTool({"ui", "screenshot", path.string()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return ReadPng(path);
    }

    TempDevice device_;
    std::unique_ptr<TestProgram> program_;
};

TEST_P(UiScreenshotTest, ShowsTheScreenAsDrawn)
{
    const auto& c = GetParam();
    const Picture before = Screenshot("before.png");
    // Fatal, since the loops below index pixels by the configured size.
    ASSERT_EQ(before.width, c.width);
    ASSERT_EQ(before.height, c.height);

    const json tree = Tree();
    const json* label = FindWindow(tree, IDC_NAME_LABEL);
    const json* name = FindWindow(tree, IDC_NAME);
    const json* status = FindWindow(tree, IDC_STATUS);
    ASSERT_TRUE(label && name && status);
    EXPECT_GT(before.DarkPixels((*label)["rect"]), 0);
    // Below the status line the form is empty: one colour.
    const int below = (*status)["rect"][3].get<int>() + 2;
    const int bottom = (*FindWindow(tree, 0))["rect"][3].get<int>();
    // Without a strip to look at, the loop below would pass without checking anything.
    ASSERT_LT(below, bottom);
    for (int y = below; y < bottom; ++y) {
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(before.At(x, y), before.At(0, below)) << x << "," << y;
    }

    // The picture follows what the keys changed.
    ASSERT_EQ(RunTool({"ui", "keys", "text:Hello"}).exitCode, 0);
    const Picture after = Screenshot("after.png");
    // The rectangle comes from the tree read before the typing, so both counts cover the same
    // pixels and only the new text can raise the second.
    EXPECT_GT(after.DarkPixels((*name)["rect"]), before.DarkPixels((*name)["rect"]));
}

// The second screen doubles both the sides and the density of the first.
INSTANTIATE_TEST_SUITE_P(Screens, UiScreenshotTest,
    ::testing::Values(ScreenCase{"Dpi96", 240, 320, 96}, ScreenCase{"Dpi192", 480, 640, 192}), NameOfCase());

}  // namespace
}  // namespace nimbrel::test
