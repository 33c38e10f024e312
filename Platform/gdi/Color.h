// Conversions between the platform's COLORREF (0x00BBGGRR) and the surface's
// pixels (0x00RRGGBB), and blending of a colour over a pixel.
#pragma once

#include <cstdint>

#include "windef.h"

namespace nimbrel::gdi {

inline std::uint32_t PixelFromColor(COLORREF color)
{
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

inline COLORREF ColorFromPixel(std::uint32_t pixel)
{
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

// `pixel` over `under` with a coverage of 0 (nothing) to 255 (all).
inline std::uint32_t BlendPixel(std::uint32_t under, std::uint32_t pixel, unsigned coverage)
{
    if (coverage >= 255)
        return pixel & 0xFFFFFF;
    if (coverage == 0)
        return under & 0xFFFFFF;
    const unsigned rest = 255 - coverage;
    auto channel = [&](int shift) {
        const unsigned a = (pixel >> shift) & 0xFF;
        const unsigned b = (under >> shift) & 0xFF;
        return ((a * coverage + b * rest + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

}  // namespace nimbrel::gdi
