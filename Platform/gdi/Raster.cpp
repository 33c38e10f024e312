/*
 * Clips pixel writes to one rectangle and stores them in a surface's pixel buffer. The constructor
 * cuts the requested clip to the surface once, so Put, Blend and Fill need only test against that
 * clip before they index the buffer.
 */
#include "gdi/Raster.h"

#include <algorithm>

#include "gdi/Color.h"

namespace nimbrel::gdi {

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom)};
    // Disjoint inputs would give an inverted rectangle: [0, 5) and [8, 10) yield left 8 and right
    // 5, so right is pulled up to 8.
    if (result.right < result.left)
        result.right = result.left;
    if (result.bottom < result.top)
        result.bottom = result.top;
    return result;
}

bool IsEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT SurfaceBounds(const Surface& surface)
{
    const bool consistent = surface.width > 0 && surface.height > 0 &&
        surface.pixels.size() >= std::size_t(surface.width) * std::size_t(surface.height);
    if (!consistent)
        return RECT{0, 0, 0, 0};
    return RECT{0, 0, surface.width, surface.height};
}

Raster::Raster(Surface& surface, const RECT& clip) : surface_(surface), clip_(Intersect(clip, SurfaceBounds(surface)))
{
}

void Raster::Put(long long x, long long y, std::uint32_t pixel)
{
    if (Contains(x, y))
        At(x, y) = pixel & 0xFFFFFF;
}

void Raster::Blend(long long x, long long y, std::uint32_t pixel, unsigned coverage)
{
    if (coverage == 0 || !Contains(x, y))
        return;
    std::uint32_t& target = At(x, y);
    target = BlendPixel(target, pixel, coverage);
}

void Raster::Fill(const RECT& rect, std::uint32_t pixel)
{
    const RECT area = Intersect(rect, clip_);
    // An empty area may start outside the buffer, so At must not be reached.
    if (IsEmpty(area))
        return;
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = &At(area.left, y);
        std::fill(row, row + (area.right - area.left), pixel & 0xFFFFFF);
    }
}

// Does no bounds check; callers test Contains first, as GetPixel does.
std::uint32_t Raster::Get(long long x, long long y) const
{
    return surface_.pixels[std::size_t(y) * surface_.width + x];
}

}  // namespace nimbrel::gdi
