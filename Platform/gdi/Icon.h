// An icon: 32-bit pixels with alpha, drawn at its own size or scaled.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/GdiObject.h"
#include "windef.h"

namespace nimbrel::gdi {

class Raster;

class Icon : public GdiObject {
public:
    Icon(int width, int height, std::vector<std::uint32_t> argb)
        : width_(width), height_(height), argb_(std::move(argb))
    {
    }

    ObjectKind Kind() const override { return ObjectKind::Icon; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint32_t>& Pixels() const { return argb_; }

    // Draws the icon into [x, x + width) x [y, y + height) (surface
    // coordinates), averaging the source pixels each target pixel covers.
    // `useAlpha` blends by the icon's alpha; `useColor` false draws only the
    // mask (black where the icon is opaque); `useColor` true with `useAlpha`
    // false paints the colours opaquely.
    void Draw(Raster& raster, long long x, long long y, int width, int height, bool useColor, bool useAlpha) const;

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> argb_;
};

}  // namespace nimbrel::gdi
