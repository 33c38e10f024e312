/*
 * Tests the values that describe the screen: system metrics, device capabilities and system
 * colours. The first two are read, the device configuration is changed, and they are read again,
 * so they must follow the configuration at the time of the call. The colour test checks that
 * colours and brushes agree over the whole index range.
 */
#include <gtest/gtest.h>

#include <string>

#include "Canvas.h"
#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::gdi::test {
namespace {

struct MetricCase {
    std::string name;
    int index;
    int at96;
    int at192;  // on a 480x640 screen
};

void PrintTo(const MetricCase& c, std::ostream* out)
{
    *out << c.name;
}

class SystemMetrics : public ::testing::TestWithParam<MetricCase> {
protected:
    nimbrel::test::TempDevice device;
};

TEST_P(SystemMetrics, ScaleWithTheScreen)
{
    // Must come before the configuration changes, since it checks the default 240x320 screen at 96
    // dpi.
    EXPECT_EQ(GetSystemMetrics(GetParam().index), GetParam().at96);
    device::SetConfig("screen.dpi", "192");
    device::SetConfig("screen.width", "480");
    device::SetConfig("screen.height", "640");
    EXPECT_EQ(GetSystemMetrics(GetParam().index), GetParam().at192);
}

// Screen sizes follow the configured width and height; the other known metrics double with the
// dpi. The full-screen height is the screen less caption and menu: 320 - 20 - 26 = 274, then 640 -
// 40 - 52 = 548.
INSTANTIATE_TEST_SUITE_P(Gdi, SystemMetrics,
    ::testing::Values(MetricCase{"cx_screen", SM_CXSCREEN, 240, 480}, MetricCase{"cy_screen", SM_CYSCREEN, 320, 640},
        MetricCase{"cx_icon", SM_CXICON, 32, 64}, MetricCase{"cy_icon", SM_CYICON, 32, 64},
        MetricCase{"cx_small_icon", SM_CXSMICON, 16, 32}, MetricCase{"cy_small_icon", SM_CYSMICON, 16, 32},
        MetricCase{"cx_border", SM_CXBORDER, 1, 2}, MetricCase{"cy_caption", SM_CYCAPTION, 20, 40},
        MetricCase{"cx_vscroll", SM_CXVSCROLL, 8, 16}, MetricCase{"cy_menu", SM_CYMENU, 26, 52},
        MetricCase{"cy_full_screen", SM_CYFULLSCREEN, 320 - 20 - 26, 640 - 40 - 52},
        MetricCase{"unknown_index", 9999, 0, 0}),
    nimbrel::test::NameOfCase());

TEST(DeviceCaps, ComeFromTheDeviceConfiguration)
{
    nimbrel::test::TempDevice device;
    Canvas canvas(4, 4);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, HORZRES), 240);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, VERTRES), 320);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, BITSPIXEL), 32);
    device::SetConfig("screen.dpi", "192");
    // The context was created before the change, so the dpi is looked up on request and not stored
    // at creation.
    EXPECT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSY), 192);
    EXPECT_EQ(GetDeviceCaps(canvas.dc, 12345), 0);
}

TEST(SystemColors, SchemeAndBrushesAgree)
{
    nimbrel::test::TempDevice device;
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOW));
    EXPECT_NE(GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_WINDOWTEXT));
    // Dark text on the window, light text on the highlight.
    auto luminance = [](COLORREF c) { return GetRValue(c) * 3 + GetGValue(c) * 6 + GetBValue(c); };
    // White weighs 255 * 10 = 2550, so with a white window the text must stay below 637. The
    // highlight is held to half of its text's value, 1275.
    EXPECT_LT(luminance(GetSysColor(COLOR_WINDOWTEXT)), luminance(GetSysColor(COLOR_WINDOW)) / 4);
    EXPECT_LT(luminance(GetSysColor(COLOR_HIGHLIGHT)), luminance(GetSysColor(COLOR_HIGHLIGHTTEXT)) / 2);

    for (int index = COLOR_SCROLLBAR; index <= COLOR_GRADIENTINACTIVECAPTION; ++index) {
        HBRUSH brush = GetSysColorBrush(index);
        ASSERT_NE(brush, nullptr) << index;
        EXPECT_EQ(GetSysColorBrush(index), brush);
        LOGBRUSH logBrush{};
        ASSERT_EQ(GetObjectW(brush, sizeof logBrush, &logBrush), int(sizeof logBrush));
        EXPECT_EQ(logBrush.lbColor, GetSysColor(index)) << index;
        // As with stock objects, deletion reports success but the brush survives; the next line
        // expects the same handle again.
        EXPECT_TRUE(DeleteObject(brush)) << "a system brush is not deleted";
        EXPECT_EQ(GetSysColorBrush(index), brush);
    }
    // Indexes just outside the range give 0, which is also black, so only GetSysColorBrush's null
    // distinguishes an unknown index.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(COLOR_GRADIENTINACTIVECAPTION + 1), 0u);
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

}  // namespace
}  // namespace nimbrel::gdi::test
