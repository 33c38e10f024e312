/*
 * Creates fonts by height and weight and checks what the context then reports: metrics, text
 * extents, and the stock fonts at two screen resolutions. The sign of the requested height decides
 * which metric must match it, and the tables hold the numbers worked out for 96 and 192 DPI. A
 * font has to be selected into a canvas's context before anything is measured, so the canvas
 * serves mainly as the carrier of that context.
 */
#include <gtest/gtest.h>

#include <string>

#include "Canvas.h"
#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::gdi::test {
namespace {

struct HeightCase {
    std::string name;
    LONG height;
    // The requested weight; the reported one can differ, as the semibold case shows.
    LONG weight;
    LONG cell;  // tmHeight
};

void PrintTo(const HeightCase& c, std::ostream* out)
{
    *out << c.name;
}

class FontHeight : public ::testing::TestWithParam<HeightCase> {
protected:
    nimbrel::test::TempDevice device;
    Canvas canvas{64, 64};
};

// The heights the program asks for: its system font, its bold label font
// -(10 * DPI) / 72, and its list fonts, which select by cell height
// -(DPI * size) / 72 for sizes -13 and -12, at 96 and at 192 DPI.
TEST_P(FontHeight, MetricsFollowTheRequestedHeight)
{
    const HeightCase& c = GetParam();
    ScopedFont font(canvas.dc, c.height, c.weight);
    ASSERT_NE(font.Get(), nullptr);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight, c.cell);
    // A request of -13 gives a cell of 15, of which 2 are internal leading, leaving 13 for the
    // characters. A request of 17 gives a cell of exactly 17.
    if (c.height > 0)
        EXPECT_EQ(tm.tmHeight, c.height) << "a positive height is the cell height";
    else
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height) << "a negative height is the character height";
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GE(tm.tmInternalLeading, 0);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    // Two weights exist in practice: from FW_SEMIBOLD upwards a font reports FW_BOLD, below that
    // FW_NORMAL.
    EXPECT_EQ(tm.tmWeight, c.weight >= FW_SEMIBOLD ? FW_BOLD : FW_NORMAL);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_LE(tm.tmAveCharWidth, tm.tmMaxCharWidth);
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, u"Ag", 2, &extent));
    // The height of an extent is the cell height, whichever characters are measured.
    EXPECT_EQ(extent.cy, tm.tmHeight);
}

// Integer division cuts towards zero: -(10 * 96) / 72 is -13 and -(10 * 192) / 72 is -26, while
// (96 * 13) / 72 is 17 and (192 * 13) / 72 is 34. The bold list cell at 192 DPI therefore doubles
// 17 to 34 although the exact value is 34.67. The last row is the smallest positive height.
INSTANTIATE_TEST_SUITE_P(Gdi, FontHeight,
    ::testing::Values(HeightCase{"system_96", -12, FW_NORMAL, 14}, HeightCase{"system_192", -24, FW_NORMAL, 28},
        HeightCase{"bold_label_96", -13, FW_BOLD, 15}, HeightCase{"bold_label_192", -26, FW_BOLD, 30},
        HeightCase{"list_bold_96", 17, FW_BOLD, 17}, HeightCase{"list_normal_96", 16, FW_NORMAL, 16},
        HeightCase{"list_bold_192", 34, FW_BOLD, 34}, HeightCase{"list_normal_192", 32, FW_NORMAL, 32},
        HeightCase{"semibold_counts_as_bold", 17, FW_SEMIBOLD, 17}, HeightCase{"one_pixel_cell", 1, FW_NORMAL, 1}),
    nimbrel::test::NameOfCase());

struct DpiCase {
    std::string name;
    int dpi;
    // Both heights are negative lfHeight values, that is character heights without internal
    // leading.
    LONG systemHeight;
    LONG boldHeight;
};

void PrintTo(const DpiCase& c, std::ostream* out)
{
    *out << c.name;
}

class StockFontAtDpi : public ::testing::TestWithParam<DpiCase> {
protected:
    // Runs after the device member exists and before the test body. That is why the test creates
    // its canvas locally: a member canvas would be built before the resolution is set.
    void SetUp() override { device::SetConfig("screen.dpi", std::to_string(GetParam().dpi)); }
    nimbrel::test::TempDevice device;
};

TEST_P(StockFontAtDpi, SystemFontScalesAndMakesTheBoldLabelFont)
{
    Canvas canvas(64, 64);
    LOGFONTW logFont{};
    // GetObjectW returns the number of bytes it stored, so equality means the whole structure was
    // filled.
    ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont), int(sizeof logFont));
    EXPECT_EQ(logFont.lfHeight, GetParam().systemHeight);
    EXPECT_EQ(logFont.lfWeight, FW_NORMAL);
    LOGFONTW gui{};
    ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui), int(sizeof gui));
    EXPECT_EQ(gui.lfHeight, GetParam().systemHeight);

    // The program's bold label font: the system font, bold, 10 points at the screen's DPI.
    logFont.lfWeight = FW_BOLD;
    logFont.lfHeight = -(10 * GetDeviceCaps(canvas.dc, LOGPIXELSY)) / 72;
    EXPECT_EQ(logFont.lfHeight, GetParam().boldHeight);
    HFONT bold = CreateFontIndirectW(&logFont);
    ASSERT_NE(bold, nullptr);
    HGDIOBJ previous = SelectObject(canvas.dc, bold);
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -GetParam().boldHeight);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    // The font must leave the context before it is deleted.
    SelectObject(canvas.dc, previous);
    EXPECT_TRUE(DeleteObject(bold));
}

INSTANTIATE_TEST_SUITE_P(Gdi, StockFontAtDpi,
    ::testing::Values(DpiCase{"dpi96", 96, -12, -13}, DpiCase{"dpi192", 192, -24, -26}), nimbrel::test::NameOfCase());

class TextExtent : public ::testing::Test {
protected:
    nimbrel::test::TempDevice device;
    Canvas canvas{64, 64};
    ScopedFont font{canvas.dc, 16};
};

TEST_F(TextExtent, IsTheSumOfTheCharactersDrawn)
{
    // Widths simply add up, with no kerning between A and V, a pair that fonts often draw closer
    // together.
    EXPECT_EQ(TextWidth(canvas.dc, u"AVAV"), 2 * TextWidth(canvas.dc, u"A") + 2 * TextWidth(canvas.dc, u"V"));
    EXPECT_LT(TextWidth(canvas.dc, u"iiii"), TextWidth(canvas.dc, u"WWWW"));
    // The -1 values show that the call really writes both fields; an empty text has no width but
    // keeps the full cell height.
    SIZE empty{-1, -1};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, u"", 0, &empty));
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, 16);

    ScopedFont bold(canvas.dc, 16, FW_BOLD);
    EXPECT_GT(TextWidth(canvas.dc, u"Messages"), 0);
}

TEST_F(TextExtent, ExtentsPerCharacterAndFit)
{
    const std::u16string text = u"Hello World";
    std::vector<INT> extents(text.size(), -1);
    INT fit = -1;
    SIZE size{};
    const LONG hello = TextWidth(canvas.dc, u"Hello");
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, text.c_str(), int(text.size()), hello, &fit, extents.data(), &size));
    // The limit equals the width of the first five characters, so reaching it exactly still counts
    // as fitting.
    EXPECT_EQ(fit, 5);
    EXPECT_EQ(extents[4], hello);
    // Extents are running totals and are filled for all eleven characters, also past the fit, so
    // the last one is the full width.
    EXPECT_EQ(extents.back(), size.cx);
    EXPECT_TRUE(std::is_sorted(extents.begin(), extents.end()));

    // A character outside the basic plane is two units and one glyph.
    const std::u16string clef = u"a\U0001D11Eb";
    std::vector<INT> clefExtents(clef.size(), -1);
    // With no fit pointer the limit of 0 has no effect. The four units are a, two surrogates and
    // b; both surrogates carry the same total, so a caret position never falls at a new offset
    // inside the pair.
    ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, clef.c_str(), int(clef.size()), 0, nullptr, clefExtents.data(), &size));
    EXPECT_EQ(clefExtents[1], clefExtents[2]);
    EXPECT_EQ(clefExtents[3], size.cx);
}

TEST(Font, HugeHeightsAreCappedNotRefused)
{
    nimbrel::test::TempDevice device;
    Canvas canvas(16, 16);
    // Both signs take different paths to a cell height, so both are tried. Creation must succeed
    // with a cell of at most 1400 pixels, and drawing with that font must still work on a tiny
    // surface.
    for (LONG height : {1000000L, -1000000L}) {
        ScopedFont font(canvas.dc, height);
        ASSERT_NE(font.Get(), nullptr);
        TEXTMETRICW tm{};
        ASSERT_TRUE(GetTextMetricsW(canvas.dc, &tm));
        EXPECT_LE(tm.tmHeight, 1400);
        RECT rect{0, 0, 16, 16};
        EXPECT_GT(DrawTextW(canvas.dc, u"W", 1, &rect, DT_SINGLELINE), 0);
    }
}

}  // namespace
}  // namespace nimbrel::gdi::test
