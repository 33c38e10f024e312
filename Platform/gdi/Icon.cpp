/*
 * Draws an icon at any size by area averaging, one target pixel at a time. Icon::Draw cuts the
 * target rectangle to the raster's clip; for each pixel left, AreaAverage gathers the covered
 * source pixels into one premultiplied Sample, and Composite lays it over what is already there.
 * Averaging premultiplied colours keeps the hidden colour of transparent pixels from bleeding into
 * the edges.
 */
#include "gdi/Icon.h"

#include <algorithm>
#include <cmath>

#include "gdi/Raster.h"

namespace nimbrel::gdi {
namespace {

// A pixel with premultiplied channels, 0..255 each.
struct Sample {
    double alpha = 0;
    double red = 0;
    double green = 0;
    double blue = 0;
};

// Without alpha each pixel counts as opaque. With it, 0x80FF0000 becomes alpha 128 and red 128.
Sample Premultiplied(std::uint32_t argb, bool useAlpha)
{
    const double alpha = useAlpha ? double(argb >> 24) / 255.0 : 1.0;
    return Sample{alpha * 255.0, double((argb >> 16) & 0xFF) * alpha, double((argb >> 8) & 0xFF) * alpha,
        double(argb & 0xFF) * alpha};
}

// Averages the source pixels under the target pixel (tx, ty): the target
// covers [tx * sw / tw, (tx + 1) * sw / tw) of the source horizontally, and
// each source pixel counts by how much of it lies inside.
Sample AreaAverage(const std::vector<std::uint32_t>& pixels, int sourceWidth, int sourceHeight, int targetWidth,
    int targetHeight, long long tx, long long ty, bool useAlpha)
{
    // Shrinking 3 pixels to 2, target pixel 0 covers [0, 1.5): source pixel 0 has weight 1 and
    // source pixel 1 has weight 0.5.
    const double x0 = double(tx) * sourceWidth / targetWidth;
    const double x1 = double(tx + 1) * sourceWidth / targetWidth;
    const double y0 = double(ty) * sourceHeight / targetHeight;
    const double y1 = double(ty + 1) * sourceHeight / targetHeight;
    Sample sum;
    double total = 0;
    // The test against the source size keeps the index in bounds should rounding push the upper
    // edge past the last row.
    for (int sy = int(std::floor(y0)); sy < int(std::ceil(y1)) && sy < sourceHeight; ++sy) {
        const double wy = std::min(y1, double(sy + 1)) - std::max(y0, double(sy));
        for (int sx = int(std::floor(x0)); sx < int(std::ceil(x1)) && sx < sourceWidth; ++sx) {
            const double wx = std::min(x1, double(sx + 1)) - std::max(x0, double(sx));
            const double weight = wx * wy;
            if (weight <= 0)
                continue;
            const Sample s = Premultiplied(pixels[std::size_t(sy) * sourceWidth + sx], useAlpha);
            sum.alpha += s.alpha * weight;
            sum.red += s.red * weight;
            sum.green += s.green * weight;
            sum.blue += s.blue * weight;
            total += weight;
        }
    }
    if (total <= 0)
        return sum;
    return Sample{sum.alpha / total, sum.red / total, sum.green / total, sum.blue / total};
}

unsigned Channel(double value)
{
    return unsigned(std::clamp(std::lround(value), 0L, 255L));
}

// The source is already multiplied by its alpha, so only the pixel below is scaled. Red at alpha
// 128 over white gives red 128 + 127 = 255 and green 127. Without colour the source adds nothing,
// which darkens the target towards black.
std::uint32_t Composite(std::uint32_t under, const Sample& s, bool useColor)
{
    const double keep = 1.0 - s.alpha / 255.0;
    auto channel = [&](int shift, double source) {
        const double below = double((under >> shift) & 0xFF) * keep;
        return Channel((useColor ? source : 0.0) + below) << shift;
    };
    return channel(16, s.red) | channel(8, s.green) | channel(0, s.blue);
}

}  // namespace

void Icon::Draw(Raster& raster, long long x, long long y, int width, int height, bool useColor, bool useAlpha) const
{
    // A target size of 0 would be a divisor in AreaAverage.
    if (width <= 0 || height <= 0 || width_ <= 0 || height_ <= 0)
        return;
    const RECT& clip = raster.Clip();
    const long long left = std::max<long long>(x, clip.left);
    const long long right = std::min<long long>(x + width, clip.right);
    const long long top = std::max<long long>(y, clip.top);
    const long long bottom = std::min<long long>(y + height, clip.bottom);
    for (long long py = top; py < bottom; ++py) {
        for (long long px = left; px < right; ++px) {
            // Offsets count from the unclipped corner, so a partly clipped icon shows the same
            // pixels as a whole one.
            const Sample s = AreaAverage(argb_, width_, height_, width, height, px - x, py - y, useAlpha);
            std::uint32_t& target = raster.At(px, py);
            target = Composite(target, s, useColor);
        }
    }
}

}  // namespace nimbrel::gdi
