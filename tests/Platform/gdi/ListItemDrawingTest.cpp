// The drawing calls the program's owner-drawn two-line list makes, replayed
// against the drawing area at 96 and 192 DPI: measuring an item, drawing a
// selected item with an icon and its separator, a dimmed item, and the text
// shown while the list is empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Canvas.h"
#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::gdi::test {
namespace {

// One screen resolution with the list width and item height that belong to it. The unnamed
// namespace keeps this type apart from others of the same name in the suites.
struct DpiCase {
    std::string name;
    int dpi;
    int width;
    int itemHeight;  // the measured item height
};

void PrintTo(const DpiCase& c, std::ostream* out)
{
    *out << c.name;
}

// Holds what the list keeps between drawing calls: scale factors, three fonts and the separator
// pen. The canvas is held by pointer because it can be created only once the resolution is set.
class ListItemDrawing : public ::testing::TestWithParam<DpiCase> {
protected:
    void SetUp() override
    {
        // The order counts: the resolution comes first, then the context, then the DPI read back
        // from it, from which all sizes below are derived.
        device::SetConfig("screen.dpi", std::to_string(GetParam().dpi));
        canvas = std::make_unique<Canvas>(GetParam().width, 200);
        dpi = GetDeviceCaps(canvas->dc, LOGPIXELSY);
        // Rounds to the nearest whole factor: (96 + 48) / 96 = 1 and (192 + 48) / 96 = 2.
        lineScale = (dpi + 48) / 96;
        LOGFONTW logFont{};
        ASSERT_NE(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont), 0);
        logFont.lfWeight = FW_BOLD;
        // The negative size makes the result positive, so it selects by cell height: 1248 / 72 =
        // 17 at 96 DPI and 2496 / 72 = 34 at 192.
        logFont.lfHeight = -(dpi * -13) / 72;
        bold = CreateFontIndirectW(&logFont);
        logFont.lfWeight = FW_NORMAL;
        logFont.lfStrikeOut = 0;
        // Gives 16 and 32. The struck font below reuses this height and weight, since the same
        // structure is changed step by step.
        logFont.lfHeight = -(dpi * -12) / 72;
        normal = CreateFontIndirectW(&logFont);
        logFont.lfStrikeOut = 1;
        struck = CreateFontIndirectW(&logFont);
        pen = CreatePen(PS_SOLID, lineScale, GetSysColor(COLOR_BTNFACE));
        ASSERT_TRUE(bold && normal && struck && pen);
    }

    void TearDown() override
    {
        // The context goes first, so none of the fonts nor the pen can still be selected when they
        // are deleted.
        canvas.reset();
        EXPECT_TRUE(DeleteObject(bold));
        EXPECT_TRUE(DeleteObject(normal));
        EXPECT_TRUE(DeleteObject(struck));
        EXPECT_TRUE(DeleteObject(pen));
    }

    // Scales a length given for 96 DPI, rounding to nearest: 5 stays 5 at 96 DPI and becomes (960
    // + 48) / 96 = 10 at 192.
    int Scaled(int pixels) const { return (dpi * pixels + 48) / 96; }

    // Adds a gap, the bold cell, the normal cell and the separator: 5 + 17 + 16 + 1 = 39 at 96
    // DPI. Each font must be selected to read its metrics, and the previous one is put back at the
    // end.
    int MeasureItem() const
    {
        TEXTMETRICW boldMetrics{};
        TEXTMETRICW normalMetrics{};
        HGDIOBJ previous = SelectObject(canvas->dc, bold);
        GetTextMetricsW(canvas->dc, &boldMetrics);
        SelectObject(canvas->dc, normal);
        GetTextMetricsW(canvas->dc, &normalMetrics);
        SelectObject(canvas->dc, previous);
        return Scaled(5) + boldMetrics.tmHeight + boldMetrics.tmExternalLeading + normalMetrics.tmHeight +
            normalMetrics.tmExternalLeading + lineScale;
    }

    // The two-line item drawing: bounds and label rectangles as the list
    // reports them, the icon drawn at the icon rectangle's left.
    void DrawTwoLineItem(RECT bounds, RECT label, RECT iconRect, HICON icon, const char16_t* first,
        const char16_t* second, bool selected, bool dimmed)
    {
        HDC dc = canvas->dc;
        const int margin = Scaled(5);
        const int textLeft = label.left + margin;
        // Selection wins over dimming for the colours, while the strike-out below follows dimming
        // alone.
        const COLORREF fill = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        const COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                       : GetSysColor(dimmed ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        SetTextColor(dc, text);
        // Text is drawn in opaque mode by default, so its cells are painted in this colour and
        // must match the fill.
        SetBkColor(dc, fill);
        HBRUSH brush = CreateSolidBrush(fill);
        // Kept before bounds shrinks, because the separator is placed from the full bottom while
        // the fill and the centring use the reduced height.
        const LONG itemBottom = bounds.bottom;
        bounds.bottom -= lineScale;
        FillRect(dc, &bounds, brush);
        const int h = bounds.bottom - bounds.top;
        HGDIOBJ oldFont = SelectObject(dc, dimmed ? struck : bold);
        // The upper half, with the text resting on its lower edge. For an item of 39 at the top of
        // the list, h is 38, so this half ends at 19 and the 17-pixel line covers rows 2 to 18.
        RECT firstRect{textLeft, label.top, label.right - margin, label.top + h / 2};
        DrawTextW(dc, first, -1, &firstRect, DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The return value is dropped on purpose: the font to restore was already saved by the
        // first selection.
        SelectObject(dc, dimmed ? struck : normal);
        // The lower half, measured up from the label's bottom: 39 - 19 = 20, so the 16-pixel line
        // covers rows 20 to 35 and stays clear of the separator.
        RECT secondRect{textLeft, label.bottom - h / 2, label.right - margin, label.bottom};
        DrawTextW(dc, second, -1, &secondRect, DT_SINGLELINE | DT_TOP | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (icon)
            DrawIconEx(dc, iconRect.left, iconRect.top + (h - GetSystemMetrics(SM_CYICON)) / 2, icon, 0, 0, 0,
                nullptr, DI_NORMAL);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // The line starts lineScale above the bottom, and the pen is as thick as that, so it has
        // to cover the rows from there down to the item's end.
        MoveToEx(dc, 0, itemBottom - lineScale, nullptr);
        LineTo(dc, bounds.right, itemBottom - lineScale);
        // Pen and font go back before returning, so the shared objects can be deleted later. The
        // brush was never selected and can go at once.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldFont);
        DeleteObject(brush);
    }

    nimbrel::test::TempDevice device;
    std::unique_ptr<Canvas> canvas;
    int dpi = 96;
    int lineScale = 1;
    HFONT bold = nullptr;
    HFONT normal = nullptr;
    HFONT struck = nullptr;
    HPEN pen = nullptr;
};

TEST_P(ListItemDrawing, MeasuredHeightHoldsBothLinesAndTheSeparator)
{
    EXPECT_EQ(MeasureItem(), GetParam().itemHeight);
}

TEST_P(ListItemDrawing, SelectedItemWithIconAndSeparator)
{
    const int itemHeight = MeasureItem();
    const int width = GetParam().width;
    const int iconSize = GetSystemMetrics(SM_CXICON);
    const std::vector<std::uint32_t> iconPixels(std::size_t(iconSize) * iconSize, 0xFF102030);
    HICON icon = CreateIconFromPixels(iconSize, iconSize, iconPixels.data());
    // Placed in the second slot, so the rows directly above and below the item can be checked for
    // stray drawing.
    const RECT bounds{0, itemHeight, width, 2 * itemHeight};
    const RECT iconRect{Scaled(2), itemHeight, Scaled(2) + iconSize, 2 * itemHeight};
    const RECT label{iconRect.right, itemHeight, width, 2 * itemHeight};
    DrawTwoLineItem(bounds, label, iconRect, icon, u"Groups", u"Send a text to a group", true, false);

    // The records are in drawing order: first line, then second.
    const auto& texts = canvas->recorder.texts;
    ASSERT_EQ(texts.size(), 2u);
    const int h = itemHeight - lineScale;
    const int margin = Scaled(5);
    // First line: bold, its bottom on the middle of the item.
    EXPECT_EQ(texts[0].text, u"Groups");
    EXPECT_EQ(texts[0].rect.left, label.left + margin);
    EXPECT_EQ(texts[0].rect.bottom, label.top + h / 2);
    // The font was chosen by cell height, so the recorded height is also the height of the line.
    // At 96 DPI the bottom is 39 + 19 = 58 and the top 41.
    EXPECT_EQ(texts[0].rect.top, label.top + h / 2 - texts[0].fontHeight);
    EXPECT_EQ(texts[0].fontHeight, -(dpi * -13) / 72);
    EXPECT_EQ(texts[0].fontWeight, FW_BOLD);
    EXPECT_EQ(texts[0].color, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // Second line: normal, its top h/2 above the label's bottom.
    EXPECT_EQ(texts[1].rect.top, label.bottom - h / 2);
    EXPECT_EQ(texts[1].fontHeight, -(dpi * -12) / 72);
    EXPECT_EQ(texts[1].fontWeight, FW_NORMAL);
    // At 96 DPI the second line runs from 59 to 75, above the separator at 77; at 192 DPI from 118
    // to 150, above 154.
    EXPECT_LE(texts[1].rect.bottom, label.bottom - lineScale);

    // The separator: lineScale rows of the button-face colour across the item.
    const std::uint32_t separator = 0xD6DCE6;  // COLOR_BTNFACE as a pixel
    // Ties the literal to the system colour. The two cannot be compared directly, since a COLORREF
    // holds red in the low byte and a pixel in the high one.
    ASSERT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0xD6, 0xDC, 0xE6));
    for (int row = 2 * itemHeight - lineScale; row < 2 * itemHeight; ++row) {
        EXPECT_EQ(canvas->Pixel(0, row), separator) << row;
        EXPECT_EQ(canvas->Pixel(width - 1, row), separator) << row;
    }
    EXPECT_EQ(canvas->Pixel(0, 2 * itemHeight - lineScale - 1), 0x2464C8u) << "the highlight fill above it";
    EXPECT_EQ(canvas->Pixel(0, 2 * itemHeight), background) << "nothing below the item";
    EXPECT_EQ(canvas->Pixel(0, itemHeight - 1), background) << "nothing above the item";
    // The icon, centred vertically in the filled part.
    const int iconTop = itemHeight + (h - iconSize) / 2;
    EXPECT_EQ(canvas->Pixel(iconRect.left, iconTop), 0x102030u);
    EXPECT_EQ(canvas->Pixel(iconRect.left + iconSize - 1, iconTop + iconSize - 1), 0x102030u);
    // The row just above must show the fill, which rules out an icon drawn higher or stretched.
    EXPECT_NE(canvas->Pixel(iconRect.left, iconTop - 1), 0x102030u);
    DestroyIcon(icon);
}

TEST_P(ListItemDrawing, DimmedItemIsStruckOutAndLongTextsEndInEllipsis)
{
    const int itemHeight = MeasureItem();
    const int width = GetParam().width;
    const RECT bounds{0, 0, width, itemHeight};
    // The label equals the bounds and the icon is null, so the icon step is skipped and the text
    // starts one margin from the left edge.
    DrawTwoLineItem(bounds, bounds, RECT{}, nullptr, u"A scheduled text whose first line is far too long to fit",
        u"Yesterday 10:00, to three recipients and a few more", false, true);
    const auto& texts = canvas->recorder.texts;
    ASSERT_EQ(texts.size(), 2u);
    for (const DrawnText& text : texts) {
        EXPECT_TRUE(text.strikeOut);
        EXPECT_EQ(text.color, GetSysColor(COLOR_GRAYTEXT));
        EXPECT_EQ(text.text.substr(text.text.size() - 3), u"...");
        EXPECT_LE(text.rect.right, width - Scaled(5));
        // Both lines use the struck font, so a single cell height is expected for the first line
        // as well.
        EXPECT_EQ(text.rect.bottom - text.rect.top, text.fontHeight) << "one line, never wrapped";
    }
}

TEST_P(ListItemDrawing, EmptyListTextIsCentredBelowAGap)
{
    HDC dc = canvas->dc;
    RECT client{0, 0, GetParam().width, 200};
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    HGDIOBJ previous = SelectObject(dc, normal);
    // The gap is part of the rectangle, not of the text, so the returned height stays that of one
    // line: 16 or 32.
    client.top += Scaled(10);
    const int height = DrawTextW(dc, u"No groups", -1, &client, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
    // Measured while the list's normal font is still selected; after the next line the width would
    // belong to another font.
    const LONG textWidth = TextWidth(dc, u"No groups");
    SelectObject(dc, previous);

    ASSERT_EQ(canvas->recorder.texts.size(), 1u);
    const DrawnText& drawn = canvas->recorder.texts[0];
    EXPECT_EQ(height, -(dpi * -12) / 72);
    EXPECT_EQ(drawn.rect.top, Scaled(10));
    EXPECT_EQ(drawn.rect.left, (GetParam().width - textWidth) / 2);
    EXPECT_EQ(drawn.fontWeight, FW_NORMAL);
}

// The height terms follow the order in MeasureItem: gap, bold line, normal line, separator. All of
// them double at 192 DPI, as does the width, giving 39 and 78.
INSTANTIATE_TEST_SUITE_P(Gdi, ListItemDrawing,
    ::testing::Values(DpiCase{"dpi96", 96, 240, 5 + 17 + 16 + 1}, DpiCase{"dpi192", 192, 480, 10 + 34 + 32 + 2}),
    nimbrel::test::NameOfCase());

}  // namespace
}  // namespace nimbrel::gdi::test
