/*
 * Decodes UTF-16 and measures or draws a single line of text. WalkRun alone decides how far each
 * code point moves the pen; MeasureRun, RunExtents and DrawRun each hand it a visitor, so measured
 * and drawn positions agree as long as they get the same font and RunStyle. The pen counts from 0
 * at the start of the run, and DrawRun adds the surface position. A RunStyle only points at its
 * advances and marks, which must stay alive during the call, with one advance for each UTF-16
 * unit.
 */
#include "gdi/TextRun.h"

#include <algorithm>

#include "gdi/Font.h"
#include "gdi/FontFace.h"
#include "gdi/Raster.h"

namespace nimbrel::gdi {
namespace {

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Tab is below 0x20 as well, so WalkRun has to test for it before it asks this.
bool TakesNoRoom(char32_t codePoint)
{
    return codePoint < 0x20 || codePoint == 0x7F;
}

// Calls visit(codePoint, firstUnit, unitCount, pen, advance) for every code
// point of the run and returns the run's width.
template <typename Visit>
long long WalkRun(const Font& font, std::u16string_view text, const RunStyle& style, Visit&& visit)
{
    long long pen = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        const std::size_t first = index;
        const char32_t codePoint = NextCodePoint(text, index);
        long long advance = 0;
        // Given advances replace the font's for every character, tabs and control characters
        // included. A surrogate pair moves the pen by the sum of its two entries.
        if (style.advances) {
            for (std::size_t unit = first; unit < index; ++unit)
                advance += style.advances[unit];
        } else if (codePoint == U'\t') {
            // Moves to the next stop strictly after the pen: with stops every 56 pixels, a pen at
            // 20 advances 36 and a pen already at 56 advances a full 56.
            advance = style.tabWidth > 0 ? (pen / style.tabWidth + 1) * style.tabWidth - pen
                                         : font.Face().GetGlyph(U' ').advance;
        } else if (!TakesNoRoom(codePoint)) {
            advance = font.Face().GetGlyph(codePoint).advance;
        }
        // The visitor sees the pen before the advance. If it returns false, the result is the
        // position reached, not the width of the whole run.
        if (!visit(codePoint, first, index - first, pen, advance))
            return pen;
        pen += advance;
    }
    return pen;
}

bool IsUnderlined(const RunStyle& style, std::size_t first, std::size_t count)
{
    // Matching any unit of the code point lets a mark on the first half of a surrogate pair
    // underline the whole character.
    if (!style.underlined)
        return false;
    return std::any_of(style.underlined->begin(), style.underlined->end(),
        [&](std::size_t unit) { return unit >= first && unit < first + count; });
}

void DrawGlyph(Raster& raster, const Glyph& glyph, long long left, long long top, std::uint32_t pixel)
{
    const RECT& clip = raster.Clip();
    // Skips only glyphs that lie wholly outside the clip; one that is partly inside is passed on
    // in full, pixel by pixel.
    if (left >= clip.right || top >= clip.bottom || left + glyph.width <= clip.left || top + glyph.rows <= clip.top)
        return;
    for (int row = 0; row < glyph.rows; ++row) {
        const std::uint8_t* coverage = glyph.coverage.data() + std::size_t(row) * glyph.width;
        for (int column = 0; column < glyph.width; ++column)
            raster.Blend(left + column, top + row, pixel, coverage[column]);
    }
}

// The arguments are not in RECT order: both horizontal edges come first, then the top and a
// height. Clamping to 2^30 either way keeps long runs within a LONG.
RECT Span(long long left, long long right, long long top, long long rows)
{
    auto clampToLong = [](long long v) { return LONG(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); };
    return RECT{clampToLong(left), clampToLong(top), clampToLong(right), clampToLong(top + rows)};
}

}  // namespace

char32_t NextCodePoint(std::u16string_view text, std::size_t& index)
{
    // `index` must be below the text's size; this is not checked.
    const char16_t unit = text[index++];
    if (IsHighSurrogate(unit) && index < text.size() && IsLowSurrogate(text[index])) {
        const char16_t low = text[index++];
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    }
    // A lone surrogate uses up one unit, so a walk over broken text still moves on and ends.
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
        return 0xFFFD;
    return unit;
}

long long MeasureRun(const Font& font, std::u16string_view text, const RunStyle& style)
{
    return WalkRun(font, text, style, [](char32_t, std::size_t, std::size_t, long long, long long) { return true; });
}

std::vector<long long> RunExtents(const Font& font, std::u16string_view text, const RunStyle& style)
{
    std::vector<long long> extents(text.size(), 0);
    WalkRun(font, text, style, [&](char32_t, std::size_t first, std::size_t count, long long pen, long long advance) {
        // Both units of a pair get the position after the whole character, and the visitor does
        // not stop early, so no entry keeps its initial 0.
        for (std::size_t unit = first; unit < first + count; ++unit)
            extents[unit] = pen + advance;
        return true;
    });
    return extents;
}

long long DrawRun(Raster& raster, const Font& font, long long x, long long y, std::u16string_view text,
    std::uint32_t pixel, const RunStyle& style)
{
    const FontMetrics& metrics = font.Metrics();
    const long long baseline = y + metrics.ascent;
    // The margin of two widest characters past the clip leaves room for glyphs that reach left of
    // their pen position.
    const long long rightLimit = raster.Clip().right + metrics.maxCharWidth * 2;
    // When the walk stops at the limit, this is only the width up to there. PaintRun therefore
    // takes its bounds from a width measured beforehand and ignores the one returned here.
    const long long width = WalkRun(font, text, style,
        [&](char32_t codePoint, std::size_t first, std::size_t count, long long pen, long long advance) {
            // Without caller-given advances the pen only moves right: once past
            // the clip nothing more can show, however long the text.
            if (!style.advances && x + pen > rightLimit)
                return false;
            if (codePoint != U'\t' && !TakesNoRoom(codePoint)) {
                const Glyph& glyph = font.Face().GetGlyph(codePoint);
                DrawGlyph(raster, glyph, x + pen + glyph.left, baseline - glyph.top, pixel);
            }
            if (IsUnderlined(style, first, count))
                raster.Fill(Span(x + pen, x + pen + advance, baseline + metrics.underlineOffset,
                                metrics.underlineThickness),
                    pixel);
            return true;
        });
    // The font's own underline and strike-out are one bar each over the run, cut at the same limit
    // so that a very long text does not ask for an equally long fill.
    const long long drawnWidth = std::min(width, rightLimit - x);
    if (font.LogFont().lfUnderline)
        raster.Fill(Span(x, x + drawnWidth, baseline + metrics.underlineOffset, metrics.underlineThickness), pixel);
    if (font.LogFont().lfStrikeOut)
        raster.Fill(Span(x, x + drawnWidth, baseline - metrics.strikeOffset, metrics.strikeThickness), pixel);
    return width;
}

}  // namespace nimbrel::gdi
