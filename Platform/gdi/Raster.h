// Pixel painting on a surface inside a clip rectangle. Every write goes
// through here, so nothing can land outside the clip or the surface.
// Coordinates are surface pixels.
#pragma once

#include <cstdint>

#include "gdi/Surface.h"

namespace nimbrel::gdi {

// Rectangles are half-open: [left, right) x [top, bottom).
RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& rect);
RECT SurfaceBounds(const Surface& surface);

class Raster {
public:
    // The clip is narrowed to the surface; a surface whose pixel buffer does
    // not match its size gets an empty clip.
    Raster(Surface& surface, const RECT& clip);

    const RECT& Clip() const { return clip_; }
    bool Contains(long long x, long long y) const
    {
        return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom;
    }

    void Put(long long x, long long y, std::uint32_t pixel);
    void Blend(long long x, long long y, std::uint32_t pixel, unsigned coverage);
    void Fill(const RECT& rect, std::uint32_t pixel);
    // The pixel at a point inside the clip.
    std::uint32_t Get(long long x, long long y) const;
    std::uint32_t& At(long long x, long long y) { return surface_.pixels[std::size_t(y) * surface_.width + x]; }

private:
    Surface& surface_;
    RECT clip_;
};

}  // namespace nimbrel::gdi
