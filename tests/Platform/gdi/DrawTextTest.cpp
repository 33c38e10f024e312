/*
 * Draws short strings into a small in-memory surface and checks the outcome from two sides: the
 * texts and rectangles the recorder received, and the pixels that differ from the background.
 * Expected widths are measured with TextWidth in the same context, so the tests hold whatever the
 * glyph widths are, while line heights follow from the fixed cell height. A check through OnlyText
 * expects a single record, so a test that draws again on the same canvas clears the recorder
 * first. Where two drawings are compared by their changed area, the second goes to a canvas of its
 * own.
 */
#include <gtest/gtest.h>

#include <string>

#include "Canvas.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::gdi::test {
namespace {

constexpr RECT box{10, 20, 210, 60};  // 200 wide, 40 high
constexpr LONG cell = 16;             // the font's cell height

// Not derived from a gtest class, so that both the parameterised and the plain suites can inherit
// it next to their own gtest base. The member order matters: the font is selected into the
// canvas's context, and destruction in reverse order deselects and deletes it while that context
// still exists.
class DrawTextFixture {
protected:
    nimbrel::test::TempDevice device;
    Canvas canvas{240, 120};
    ScopedFont font{canvas.dc, cell};

    // The reference points into the recorder's vector, so it is valid until the next draw or
    // clear. At least one text must have been recorded, because the size check reports a mismatch
    // but does not stop the call.
    const DrawnText& OnlyText() const
    {
        EXPECT_EQ(canvas.recorder.texts.size(), 1u);
        return canvas.recorder.texts.front();
    }
};

// The expected side is stated apart from the format flags, so the test does not derive its
// expectation from the same bits it passes in.
enum class Column { Left, Center, Right };

struct AlignCase {
    std::string name;
    UINT format;
    Column column;
    // A surface coordinate, whereas result below is relative to the rectangle's top.
    LONG top;
    // What DrawTextW returns: the text height for top-aligned text, otherwise the distance from
    // the rectangle's top to the text's bottom.
    int result;
};

void PrintTo(const AlignCase& c, std::ostream* out)
{
    *out << c.name;
}

class DrawTextAlignment : public DrawTextFixture, public ::testing::TestWithParam<AlignCase> {};

TEST_P(DrawTextAlignment, PlacesTheLineInTheRectangle)
{
    const AlignCase& c = GetParam();
    RECT rect = box;
    EXPECT_EQ(DrawTextW(canvas.dc, u"Hello", -1, &rect, c.format), c.result);
    const LONG width = TextWidth(canvas.dc, u"Hello");
    // For a text 30 pixels wide the left edge is 10, 210 - 30 = 180 or 10 + (200 - 30) / 2 = 95.
    // The division rounds an odd remainder down, so the spare pixel ends up on the right.
    const LONG left = c.column == Column::Left ? box.left
        : c.column == Column::Right            ? box.right - width
                                               : box.left + (box.right - box.left - width) / 2;
    const DrawnText& drawn = OnlyText();
    EXPECT_EQ(drawn.text, u"Hello");
    EXPECT_EQ(drawn.rect, (RECT{left, c.top, left + width, c.top + cell}));
    // The glyphs land inside the recorded rectangle.
    const RECT changed = canvas.Changed();
    EXPECT_GE(changed.left, left);
    // One column of slack, since a glyph's ink may reach slightly past its advance width.
    EXPECT_LE(changed.right, left + width + 1);
    EXPECT_GE(changed.top, c.top);
    EXPECT_LE(changed.bottom, c.top + cell);
}

// For vcenter the free height is 40 - 16 = 24, so the text starts at 20 + 12 = 32 and the result
// is 12 + 16 = 28. For bottom_right it starts at 60 - 16 = 44 and the result is the full 40. In
// the two needs_singleline cases the vertical flag has no effect without DT_SINGLELINE: the text
// stays at 20 and the result is the plain height, 16.
INSTANTIATE_TEST_SUITE_P(Gdi, DrawTextAlignment,
    ::testing::Values(AlignCase{"left_top", DT_LEFT | DT_TOP | DT_SINGLELINE, Column::Left, 20, cell},
        AlignCase{"center", DT_CENTER | DT_SINGLELINE, Column::Center, 20, cell},
        AlignCase{"right", DT_RIGHT | DT_SINGLELINE, Column::Right, 20, cell},
        // With DT_VCENTER or DT_BOTTOM the result is the offset of the text's bottom.
        AlignCase{"vcenter", DT_VCENTER | DT_SINGLELINE, Column::Left, 20 + (40 - cell) / 2, (40 - cell) / 2 + cell},
        AlignCase{"bottom_right", DT_BOTTOM | DT_RIGHT | DT_SINGLELINE, Column::Right, 60 - cell, 40},
        AlignCase{"vcenter_needs_singleline", DT_VCENTER | DT_CENTER, Column::Center, 20, cell},
        AlignCase{"bottom_needs_singleline", DT_BOTTOM, Column::Left, 20, cell}),
    nimbrel::test::NameOfCase());

// The drawn member is the text the recorder must receive once the markers are taken out, not the
// text passed in.
struct PrefixCase {
    std::string name;
    std::u16string text;
    UINT format;
    std::u16string drawn;
};

void PrintTo(const PrefixCase& c, std::ostream* out)
{
    *out << c.name;
}

class DrawTextPrefix : public DrawTextFixture, public ::testing::TestWithParam<PrefixCase> {};

TEST_P(DrawTextPrefix, AmpersandMarksAMnemonicUnlessNoPrefix)
{
    RECT rect = box;
    DrawTextW(canvas.dc, GetParam().text.c_str(), -1, &rect, GetParam().format | DT_SINGLELINE);
    EXPECT_EQ(OnlyText().text, GetParam().drawn);
    // TextWidth counts an ampersand as an ordinary character, so equal widths show that a removed
    // marker leaves no gap behind.
    EXPECT_EQ(OnlyText().rect.right - OnlyText().rect.left, TextWidth(canvas.dc, GetParam().drawn.c_str()));
}

// A doubled ampersand yields one literal ampersand, and one at the end, with no letter to mark,
// disappears. DT_HIDEPREFIX still strips the marker from the text, while DT_NOPREFIX keeps it as a
// character.
INSTANTIATE_TEST_SUITE_P(Gdi, DrawTextPrefix,
    ::testing::Values(PrefixCase{"mnemonic", u"&File", 0, u"File"}, PrefixCase{"double_ampersand", u"R&&D", 0, u"R&D"},
        PrefixCase{"trailing_ampersand", u"Save&", 0, u"Save"},
        PrefixCase{"no_prefix", u"&File", DT_NOPREFIX, u"&File"},
        PrefixCase{"hide_prefix", u"&File", DT_HIDEPREFIX, u"File"}),
    nimbrel::test::NameOfCase());

class DrawTextLines : public DrawTextFixture, public ::testing::Test {};

// The same letter is drawn without a marker on a second canvas of the same size and font, which
// gives the extent of the bare glyph. The letter has no descender, so anything lower must be the
// underline.
TEST_F(DrawTextLines, MnemonicIsUnderlined)
{
    RECT rect = box;
    DrawTextW(canvas.dc, u"&o", -1, &rect, DT_SINGLELINE);
    Canvas plain(240, 120);
    ScopedFont plainFont(plain.dc, cell);
    RECT plainRect = box;
    DrawTextW(plain.dc, u"o", -1, &plainRect, DT_SINGLELINE);
    EXPECT_GT(canvas.Changed().bottom, plain.Changed().bottom) << "the underline lies below the letter";
    EXPECT_EQ(canvas.Changed().left, box.left) << "under the whole advance of the letter";
    EXPECT_EQ(canvas.Changed().right, box.left + TextWidth(canvas.dc, u"o"));
}

TEST_F(DrawTextLines, EndEllipsisShortensToFit)
{
    const std::u16string text = u"A message far too long for its line";
    RECT rect{0, 0, 100, 16};
    DrawTextW(canvas.dc, text.c_str(), -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    const DrawnText& drawn = OnlyText();
    // Must stop the test on failure: with fewer than three characters, size() - 3 below would wrap
    // around to a huge position.
    ASSERT_GE(drawn.text.size(), 3u);
    EXPECT_EQ(drawn.text.substr(drawn.text.size() - 3), u"...");
    // What precedes the dots must be an unchanged prefix of the source. Together with the width
    // check on one more character, this proves that the longest fitting prefix was chosen and not
    // just a short one.
    const std::u16string kept = drawn.text.substr(0, drawn.text.size() - 3);
    EXPECT_EQ(text.substr(0, kept.size()), kept);
    EXPECT_LE(drawn.rect.right, 100);
    // One more character would not have fitted.
    const std::u16string longer = text.substr(0, kept.size() + 1) + u"...";
    EXPECT_GT(TextWidth(canvas.dc, longer.c_str()), 100);

    // A text that fits is left alone.
    canvas.recorder.texts.clear();
    RECT wide{0, 40, 240, 56};
    DrawTextW(canvas.dc, u"Short", -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(OnlyText().text, u"Short");
}

TEST_F(DrawTextLines, WordBreakWrapsBetweenWords)
{
    const std::u16string text = u"one two three four five six";
    // The rectangle is exactly as wide as the first three words, so an exact fit has to count as
    // fitting. The other three words make the second line, for a height of 2 * 16 = 32.
    const LONG width = TextWidth(canvas.dc, u"one two three");
    RECT rect{0, 0, width, 120};
    const int height = DrawTextW(canvas.dc, text.c_str(), -1, &rect, DT_WORDBREAK | DT_CENTER);
    EXPECT_EQ(height, 2 * cell);
    const DrawnText& drawn = OnlyText();
    // Both lines arrive as one record whose rectangle encloses them. A wrap leaves the original
    // space in the recorded text and adds no newline.
    EXPECT_EQ(drawn.text, text);
    EXPECT_EQ(drawn.rect.top, 0);
    EXPECT_EQ(drawn.rect.bottom, 2 * cell);
    EXPECT_EQ(drawn.rect.left, 0);
    EXPECT_EQ(drawn.rect.right, width);

    // Explicit line breaks start lines too, and a word wider than the line stands alone.
    canvas.recorder.texts.clear();
    RECT narrow{0, 0, 10, 120};
    // Neither word fits in 10 pixels, so the lines are alpha, beta and gamma, 48 pixels in all.
    // The carriage return and line feed pair is recorded as a single newline, while the wrapped
    // space stays a space.
    EXPECT_EQ(DrawTextW(canvas.dc, u"alpha beta\r\ngamma", -1, &narrow, DT_WORDBREAK), 3 * cell);
    EXPECT_EQ(OnlyText().text, u"alpha beta\ngamma");
}

TEST_F(DrawTextLines, CalcRectMeasuresWithoutDrawing)
{
    // The one-pixel rectangle shows that the incoming right and bottom do not limit a single line;
    // left and top stay fixed and the other two edges are rewritten.
    RECT single{5, 5, 6, 6};
    EXPECT_EQ(DrawTextW(canvas.dc, u"Measure me", -1, &single, DT_CALCRECT | DT_SINGLELINE), cell);
    EXPECT_EQ(single, (RECT{5, 5, 5 + TextWidth(canvas.dc, u"Measure me"), 5 + cell}));

    const LONG width = TextWidth(canvas.dc, u"three words here");
    // Wide enough for two of the three words, with no height at all. The last word wraps, so the
    // bottom becomes 32 and the right edge shows the widest line rather than the unwrapped width.
    RECT wrapped{0, 0, TextWidth(canvas.dc, u"three words"), 0};
    EXPECT_EQ(DrawTextW(canvas.dc, u"three words here", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK), 2 * cell);
    EXPECT_EQ(wrapped.bottom, 2 * cell);
    EXPECT_LT(wrapped.right, width);

    // Measuring reports the full width of the text even with DT_END_ELLIPSIS and a rectangle only
    // 10 pixels wide.
    RECT natural{0, 0, 10, 0};
    DrawTextW(canvas.dc, u"Not shortened", -1, &natural, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(natural.right, TextWidth(canvas.dc, u"Not shortened"));

    // An empty text has no lines, so the rectangle collapses onto its top left corner.
    RECT empty{3, 3, 50, 50};
    EXPECT_EQ(DrawTextW(canvas.dc, u"", -1, &empty, DT_CALCRECT), 0);
    EXPECT_EQ(empty, (RECT{3, 3, 3, 3}));

    // Covers all four measuring calls above: none may reach the recorder or the surface.
    EXPECT_TRUE(canvas.recorder.texts.empty());
    EXPECT_EQ(canvas.Changed(), (RECT{0, 0, 0, 0}));
}

TEST_F(DrawTextLines, TabsExpandToEightAverageCharacters)
{
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.dc, &tm);
    RECT rect{0, 0, 240, 16};
    DrawTextW(canvas.dc, u"a\tb", -1, &rect, DT_SINGLELINE | DT_EXPANDTABS);
    // The tab moves to a stop counted from the start of the line, not from the end of the first
    // letter. With an average width of 7 the second letter would start at 56, however wide the
    // first one is.
    EXPECT_EQ(OnlyText().rect.right, 8 * tm.tmAveCharWidth + TextWidth(canvas.dc, u"b"));
}

TEST_F(DrawTextLines, ClipsToTheRectangleUnlessNoClip)
{
    RECT rect{20, 20, 30, 36};
    DrawTextW(canvas.dc, u"Wide text", -1, &rect, DT_SINGLELINE);
    const RECT clipped = canvas.Changed();
    EXPECT_GE(clipped.left, 20);
    EXPECT_LE(clipped.right, 30);

    // A fresh canvas, because Changed covers everything drawn so far and would mix both results.
    Canvas free(240, 120);
    ScopedFont freeFont(free.dc, cell);
    RECT same{20, 20, 30, 36};
    DrawTextW(free.dc, u"Wide text", -1, &same, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(free.Changed().right, 30);
}

TEST_F(DrawTextLines, RecordsFontAndColor)
{
    // Selected over the fixture's font and released at the end of the test body, before the
    // fixture's own font, so the selections unwind in order.
    ScopedFont struck(canvas.dc, 17, FW_BOLD, true);
    SetTextColor(canvas.dc, RGB(0, 128, 192));
    RECT rect = box;
    DrawTextW(canvas.dc, u"Caller", -1, &rect, DT_SINGLELINE);
    const DrawnText& drawn = OnlyText();
    EXPECT_EQ(drawn.fontHeight, 17);
    EXPECT_EQ(drawn.fontWeight, FW_BOLD);
    EXPECT_TRUE(drawn.strikeOut);
    EXPECT_EQ(drawn.color, RGB(0, 128, 192));
}

TEST_F(DrawTextLines, OpaqueModeFillsTheTextCellTransparentLeavesIt)
{
    // The colour is given with red in the low byte, while surface pixels hold red in the high one,
    // hence 0xFF0000 below.
    SetBkColor(canvas.dc, RGB(255, 0, 0));
    SetTextColor(canvas.dc, RGB(0, 0, 0));
    RECT rect = box;
    DrawTextW(canvas.dc, u"ii", -1, &rect, DT_SINGLELINE);
    const LONG width = TextWidth(canvas.dc, u"ii");
    EXPECT_EQ(canvas.Pixel(box.left, box.top), 0xFF0000u) << "background of the cell";
    // The cell's right and bottom edges are exclusive, so the first column and the first row after
    // it must be untouched.
    EXPECT_EQ(canvas.Pixel(box.left + width, box.top), background) << "beyond the text, nothing";
    EXPECT_EQ(canvas.Pixel(box.left, box.top + cell), background);

    canvas.recorder.texts.clear();
    EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
    // Well below the first cell. The background colour is still red, so a cell fill here would
    // show up at once.
    RECT lower{10, 80, 210, 96};
    DrawTextW(canvas.dc, u"ii", -1, &lower, DT_SINGLELINE);
    EXPECT_EQ(canvas.Pixel(10, 80), background);
    // Glyphs are blended: some pixel is dark, and nothing turned red.
    bool dark = false;
    for (int y = 80; y < 96; ++y) {
        for (int x = 10; x < 10 + width; ++x) {
            // A grey has equal channels: 0x7F7F7F gives 0x7F0000 on both sides. A red fill would
            // give 0xFF0000 against 0.
            EXPECT_EQ(canvas.Pixel(x, y) & 0xFF0000, (canvas.Pixel(x, y) & 0xFF) << 16) << "grey, not red";
            dark = dark || canvas.Pixel(x, y) == 0;
        }
    }
    EXPECT_TRUE(dark);
}

TEST_F(DrawTextLines, StylesChangeTheGlyphs)
{
    // Each call draws on its own canvas and returns copies of the pixels and the changed area,
    // which outlive it. The font is deselected before it is deleted. The two letters have no
    // descenders, so an underline must lower the bottom edge.
    auto draw = [](LONG height, auto style) {
        Canvas canvas(60, 30);
        LOGFONTW logFont{};
        logFont.lfHeight = height;
        style(logFont);
        HFONT font = CreateFontIndirectW(&logFont);
        HGDIOBJ previous = SelectObject(canvas.dc, font);
        RECT rect{2, 2, 60, 30};
        DrawTextW(canvas.dc, u"lo", -1, &rect, DT_SINGLELINE);
        SelectObject(canvas.dc, previous);
        DeleteObject(font);
        return std::make_pair(canvas.surface.pixels, canvas.Changed());
    };
    const auto plain = draw(cell, [](LOGFONTW&) {});
    const auto italic = draw(cell, [](LOGFONTW& f) { f.lfItalic = 1; });
    const auto underline = draw(cell, [](LOGFONTW& f) { f.lfUnderline = 1; });
    const auto struck = draw(cell, [](LOGFONTW& f) { f.lfStrikeOut = 1; });
    const auto mono = draw(cell, [](LOGFONTW& f) { f.lfPitchAndFamily = FIXED_PITCH | FF_MODERN; });
    EXPECT_NE(italic.first, plain.first);
    EXPECT_GT(underline.second.bottom, plain.second.bottom);
    EXPECT_NE(struck.first, plain.first);
    EXPECT_EQ(struck.second.bottom, plain.second.bottom) << "the strike-out runs through the letters";
    EXPECT_NE(mono.first, plain.first);
}

TEST_F(DrawTextLines, TextOutsideTheClipIsNotRecorded)
{
    // Lies wholly outside the 240 by 120 surface, so the text is dropped before it is recorded,
    // not merely left unpainted.
    RECT far{500, 500, 600, 520};
    DrawTextW(canvas.dc, u"Nowhere", -1, &far, DT_SINGLELINE);
    EXPECT_TRUE(canvas.recorder.texts.empty());
    EXPECT_EQ(canvas.Changed(), (RECT{0, 0, 0, 0}));
}

TEST_F(DrawTextLines, ExtTextOutDrawsAndRecords)
{
    SetBkMode(canvas.dc, TRANSPARENT);
    ASSERT_TRUE(TextOutW(canvas.dc, 30, 40, u"Out", 3));
    const DrawnText& drawn = OnlyText();
    EXPECT_EQ(drawn.text, u"Out");
    // The point given to TextOutW is the top left corner of the text cell, not the baseline.
    EXPECT_EQ(drawn.rect, (RECT{30, 40, 30 + TextWidth(canvas.dc, u"Out"), 40 + cell}));

    // ETO_OPAQUE without text fills the rectangle with the background colour.
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    // Covers columns 0 to 7 and rows 100 to 103. The flag fills it although the background mode is
    // TRANSPARENT, and without a text nothing is added to the recorder.
    const RECT fill{0, 100, 8, 104};
    ASSERT_TRUE(ExtTextOutW(canvas.dc, 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr));
    EXPECT_EQ(canvas.Pixel(0, 100), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(7, 103), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(8, 103), background);
    EXPECT_EQ(canvas.recorder.texts.size(), 1u);
}

}  // namespace
}  // namespace nimbrel::gdi::test
