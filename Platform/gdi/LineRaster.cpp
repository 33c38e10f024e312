/*
 * Walks a line one pixel at a time along its longer axis and rounds the exact position on the
 * other axis. The loop range is cut to the clip beforehand, the pen decides which of the remaining
 * steps are on, and the raster clips what is painted across the line.
 */
#include "gdi/LineRaster.h"

#include <algorithm>
#include <cstdlib>

#include "gdi/Color.h"
#include "gdi/Pen.h"
#include "gdi/Raster.h"

namespace nimbrel::gdi {
namespace {

// round(numerator / denominator) for a positive denominator, halves rounded up.
long long RoundedDivision(__int128 numerator, long long denominator)
{
    // Adding half before dividing turns rounding into a floor: (2n + d) / 2d equals n/d + 1/2.
    const __int128 twice = numerator * 2 + denominator;
    const __int128 divisor = __int128(denominator) * 2;
    __int128 quotient = twice / divisor;
    // Division truncates toward zero, so an inexact negative quotient is one too high: for -5/3,
    // -7/6 gives -1 and becomes -2.
    if (twice % divisor != 0 && twice < 0)
        --quotient;
    return (long long)quotient;
}

}  // namespace

void DrawLine(Raster& raster, const Pen& pen, long long x0, long long y0, long long x1, long long y1)
{
    if (pen.IsNull())
        return;
    const long long dx = x1 - x0;
    const long long dy = y1 - y0;
    const long long steps = std::max(std::llabs(dx), std::llabs(dy));
    // Equal ends paint nothing, and steps is a divisor below.
    if (steps == 0)
        return;
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    const long long majorStart = alongX ? x0 : y0;
    const long long majorStep = (alongX ? dx : dy) > 0 ? 1 : -1;
    const long long minorStart = alongX ? y0 : x0;
    const long long minorDelta = alongX ? dy : dx;
    const int width = pen.Width();
    const long long before = (width - 1) / 2;
    const std::uint32_t pixel = PixelFromColor(pen.Color());

    // Only the steps whose major coordinate lies inside the clip can paint:
    // the pen's width spreads across the line, never along it.
    const RECT& clip = raster.Clip();
    const long long low = alongX ? clip.left : clip.top;
    const long long high = alongX ? clip.right : clip.bottom;
    // Going backwards from 10 with a clip of [0, 8), first is 3 (pixel 7) and last is 11, so step
    // 10 paints pixel 0.
    long long first = majorStep > 0 ? low - majorStart : majorStart - high + 1;
    long long last = majorStep > 0 ? high - majorStart : majorStart - low + 1;
    first = std::max<long long>(first, 0);
    last = std::min(last, steps);
    for (long long i = first; i < last; ++i) {
        // Steps count from the line's start, not the clip's edge, so dashes stay in place when
        // only part is repainted.
        if (!pen.PaintsStep(i))
            continue;
        const long long major = majorStart + i * majorStep;
        const long long minor = minorStart + RoundedDivision(__int128(i) * minorDelta, steps);
        if (width == 1) {
            raster.Put(alongX ? major : minor, alongX ? minor : major, pixel);
            continue;
        }
        const long long from = minor - before;
        const RECT span = alongX ? RECT{LONG(major), LONG(std::max<long long>(from, -(1LL << 30))), LONG(major + 1),
                                       LONG(std::min<long long>(from + width, 1LL << 30))}
                                 : RECT{LONG(std::max<long long>(from, -(1LL << 30))), LONG(major),
                                       LONG(std::min<long long>(from + width, 1LL << 30)), LONG(major + 1)};
        raster.Fill(span, pixel);
    }
}

}  // namespace nimbrel::gdi
