// Text: metrics, extents, ExtTextOutW/TextOutW and DrawTextW. Every text that
// reaches the screen is reported to the context's recorder as it was drawn.
#include <algorithm>
#include <string_view>

#include "gdi/ApiGuard.h"
#include "gdi/Color.h"
#include "gdi/DeviceMetrics.h"
#include "gdi/TextLayout.h"
#include "gdi/TextRun.h"
#include "nimbrel/winuser_draw.h"
#include "wingdi.h"

using namespace nimbrel::gdi;

namespace {

// The length of a text given as (text, count) where -1 means zero-terminated;
// -2 for a count that is not valid.
long long TextLength(LPCWSTR text, long long count)
{
    // A null text with count -1 has length 0, so DrawTextW treats it as an empty text and does not
    // fail. Counts below -1 give -2, which DrawTextW catches with its test for a negative length.
    if (count == -1)
        return text ? std::char_traits<char16_t>::length(text) : 0;
    if (count < 0)
        return -2;
    return count;
}

RECT Union(const RECT& a, const RECT& b)
{
    // An empty side is left out, not merged. DrawTextChecked starts from {0, 0, 0, 0}; joined with
    // {50, 60, 90, 76} that must give {50, 60, 90, 76}, not a rectangle stretched to the origin.
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
        std::max(a.bottom, b.bottom)};
}

// The clip test works in surface coordinates, but the recorded rectangle stays logical. The
// context must have a font selected, which both callers have checked by the time they get here.
void RecordText(const DeviceContext& context, const Raster& raster, std::u16string text, const RECT& logicalBounds)
{
    if (!context.Recorder() || text.empty())
        return;
    // Only what can show is reported: a text entirely outside the clip drew nothing.
    if (IsEmpty(Intersect(raster.Clip(), context.ToSurface(logicalBounds))))
        return;
    const Font& font = *context.SelectedFont();
    DrawnText drawn;
    drawn.text = std::move(text);
    drawn.rect = logicalBounds;
    drawn.fontHeight = font.Metrics().height;
    drawn.fontWeight = font.DrawnWeight();
    drawn.strikeOut = font.LogFont().lfStrikeOut != 0;
    drawn.color = context.textColor;
    context.Record(drawn);
}

// Draws one run at logical (x, y): the cell background in opaque mode, then
// the glyphs. Returns the run's logical bounds.
RECT PaintRun(const DeviceContext& context, Raster& raster, long long x, long long y, std::u16string_view text,
    long long width, const RunStyle& style)
{
    // Positions stay long long, so x + width cannot overflow an int; they are clamped only for the
    // RECT, while DrawRun gets them unclamped. The cell is as high as the font without its
    // external leading, so with DT_EXTERNALLEADING the gap between two lines gets no background.
    const Font& font = *context.SelectedFont();
    const RECT bounds{ClampCoordinate(x), ClampCoordinate(y), ClampCoordinate(x + width),
        ClampCoordinate(y + font.Metrics().height)};
    if (context.backgroundMode == OPAQUE)
        raster.Fill(context.ToSurface(bounds), PixelFromColor(context.backgroundColor));
    DrawRun(raster, font, context.SurfaceX(x), context.SurfaceY(y), text, PixelFromColor(context.textColor), style);
    return bounds;
}

// The result goes into RunStyle::tabWidth, where 0 means that a tab is as wide as a space. A tab
// size of 0 given with DT_TABSTOP is therefore raised to one character. With a size of 4 and an
// average width of 7 the stops are 28 pixels apart.
int TabWidth(const Font& font, UINT format)
{
    if (!(format & DT_EXPANDTABS))
        return 0;
    const int characters = (format & DT_TABSTOP) ? int((format >> 8) & 0xFF) : 8;
    return std::max(1, characters) * font.Metrics().aveCharWidth;
}

int DrawTextChecked(DeviceContext& context, std::u16string_view text, RECT& rect, UINT format)
{
    const Font& font = *context.SelectedFont();
    // This has to read the tab size before the second byte is cleared below. Left in place, the
    // byte would be taken for flags: in the Win32 values a tab size of 4 is the bit of
    // DT_CALCRECT, and drawing would turn into measuring.
    const int tabWidth = TabWidth(font, format);
    // With DT_TABSTOP the second byte of the format is the tab size, not flags.
    if (format & DT_TABSTOP)
        format &= ~UINT(0xFF00);
    const long long lineHeight =
        font.Metrics().height + ((format & DT_EXTERNALLEADING) ? font.Metrics().externalLeading : 0);
    // An inverted rectangle counts as zero wide.
    const long long width = std::max<long long>(0, (long long)rect.right - rect.left);
    // Measuring asks for the text's natural size, so nothing is shortened then.
    const UINT layoutFormat = (format & DT_CALCRECT) ? (format & ~UINT(DT_END_ELLIPSIS)) : format;
    const TextLayout layout = LayOutText(font, text, layoutFormat, width, tabWidth);
    const long long count = (long long)layout.lines.size();
    const long long height = count * lineHeight;

    // Measuring keeps the left and top edges, moves the other two and draws nothing. It comes
    // before the test for no lines, so an empty text still collapses the rectangle to zero size.
    if (format & DT_CALCRECT) {
        long long widest = 0;
        for (const TextLine& line : layout.lines)
            widest = std::max(widest, line.width);
        rect.right = ClampCoordinate(rect.left + widest);
        rect.bottom = ClampCoordinate(rect.top + height);
        return int(std::min<long long>(height, 1 << 30));
    }
    if (count == 0)
        return 0;

    long long top = rect.top;
    // Vertical alignment applies to DT_SINGLELINE alone, and DT_BOTTOM wins over DT_VCENTER. In a
    // rectangle from 10 to 50 with a line height of 16, the text starts at 34 for the bottom and
    // at 22 for the centre. A line higher than the rectangle starts above it when centred.
    const bool singleLine = format & DT_SINGLELINE;
    if (singleLine && (format & DT_BOTTOM))
        top = (long long)rect.bottom - lineHeight;
    else if (singleLine && (format & DT_VCENTER))
        top = rect.top + ((long long)rect.bottom - rect.top - lineHeight) / 2;

    Raster raster = (format & DT_NOCLIP) ? context.MakeRaster() : context.MakeRaster(rect);
    RECT bounds{0, 0, 0, 0};
    RunStyle style;
    style.tabWidth = tabWidth;
    long long y = top;
    for (const TextLine& line : layout.lines) {
        // Each line is aligned by its own width. A centred line that is too wide sticks out on
        // both sides: 120 in a width of 100 starts 10 pixels left of the rectangle.
        long long x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (width - line.width) / 2;
        else if (format & DT_RIGHT)
            x = (long long)rect.right - line.width;
        // The style only points at the line's marks; `layout` outlives the loop, so the pointer
        // stays valid while the line is painted.
        style.underlined = &line.underlined;
        bounds = Union(bounds, PaintRun(context, raster, x, y, line.text, line.width, style));
        y += lineHeight;
    }
    // The whole text is recorded once, with the union of its line rectangles, not line by line.
    RecordText(context, raster, layout.drawnText, bounds);
    // For these two alignments the result is the distance from the rectangle's top to the text's
    // bottom, not the text height. In the example of 10 to 50, centred text gives 22 + 16 - 10 =
    // 28.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM)))
        return int(std::clamp<long long>(top + lineHeight - rect.top, -(1 << 30), 1 << 30));
    return int(std::min<long long>(height, 1 << 30));
}

}  // namespace

BOOL WINAPI GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const auto context = LookupContext(dc);
        if (!context || !context->SelectedFont())
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        if (!metrics)
            return Fail(FALSE, ERROR_INVALID_PARAMETER);
        context->SelectedFont()->GetTextMetrics(*metrics);
        // The screen's dpi goes in after the font has filled the structure, so these values are
        // the ones that stay.
        metrics->tmDigitizedAspectX = ScreenDpi();
        metrics->tmDigitizedAspectY = ScreenDpi();
        return TRUE;
    });
}

BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const auto context = LookupContext(dc);
        if (!context || !context->SelectedFont())
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        // A null text is accepted with count 0; the size is then 0 wide and one font height high.
        if (!size || count < 0 || (!text && count > 0))
            return Fail(FALSE, ERROR_INVALID_PARAMETER);
        const Font& font = *context->SelectedFont();
        const long long width = count > 0 ? MeasureRun(font, std::u16string_view(text, std::size_t(count))) : 0;
        *size = SIZE{ClampCoordinate(width), font.Metrics().height};
        return TRUE;
    });
}

BOOL WINAPI GetTextExtentExPointW(
    HDC dc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT extents, LPSIZE size)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const auto context = LookupContext(dc);
        if (!context || !context->SelectedFont())
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        if (!size || count < 0 || (!text && count > 0))
            return Fail(FALSE, ERROR_INVALID_PARAMETER);
        const Font& font = *context->SelectedFont();
        // One position per UTF-16 unit, measured from the start of the text. Both units of a
        // surrogate pair hold the same position, so the fitting count below cannot end inside a
        // pair.
        const std::vector<long long> pens =
            count > 0 ? RunExtents(font, std::u16string_view(text, std::size_t(count))) : std::vector<long long>{};
        if (fit) {
            int fitting = 0;
            // With positions 7, 14, 21 and a limit of 15 two units fit. A position equal to the
            // limit still fits.
            while (fitting < count && pens[std::size_t(fitting)] <= maxExtent)
                ++fitting;
            *fit = fitting;
        }
        // The positions of the whole text are written, not just those that fit, so the caller's
        // array needs `count` entries.
        if (extents) {
            for (int i = 0; i < count; ++i)
                extents[i] = ClampCoordinate(pens[std::size_t(i)]);
        }
        *size = SIZE{count > 0 ? ClampCoordinate(pens.back()) : 0, font.Metrics().height};
        return TRUE;
    });
}

BOOL WINAPI ExtTextOutW(
    HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* advances)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const auto context = LookupContext(dc);
        if (!context)
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        if (!text && count > 0)
            return Fail(FALSE, ERROR_INVALID_PARAMETER);
        // A font is needed only when there is text, so a call with count 0 can fill a rectangle
        // without one.
        if (count > 0 && !context->SelectedFont())
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        Raster raster = (rect && (options & ETO_CLIPPED)) ? context->MakeRaster(*rect) : context->MakeRaster();
        // The fill must come before the text, which it would otherwise cover. It depends on
        // ETO_OPAQUE alone; the background mode governs only the cell behind the text in PaintRun.
        if (rect && (options & ETO_OPAQUE))
            raster.Fill(context->ToSurface(*rect), PixelFromColor(context->backgroundColor));
        if (count == 0)
            return TRUE;
        const std::u16string_view run(text, count);
        RunStyle style;
        style.advances = advances;
        const long long width = MeasureRun(*context->SelectedFont(), run, style);
        const RECT bounds = PaintRun(*context, raster, x, y, run, width, style);
        RecordText(*context, raster, std::u16string(run), bounds);
        return TRUE;
    });
}

BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    // Negative counts have to stop here: as a UINT, -1 would become 4294967295 units. Unlike
    // DrawTextW, this function does not take -1 for a zero-terminated text.
    if (count < 0)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    return ExtTextOutW(dc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    return Guarded<int>(0, [&]() -> int {
        const auto context = LookupContext(dc);
        if (!context || !context->SelectedFont())
            return Fail(0, ERROR_INVALID_HANDLE);
        const long long length = TextLength(text, count);
        if (!rect || length < 0 || (!text && length > 0))
            return Fail(0, ERROR_INVALID_PARAMETER);
        // The empty literal stands in for a null text, which reaches this line only with length 0.
        return DrawTextChecked(*context, std::u16string_view(text ? text : u"", std::size_t(length)), *rect, format);
    });
}
