#include "app/framework/ScreenScale.h"

namespace {

// Sizes are specified for this resolution.
constexpr int BaseDpi = 96;

int ReadScreenDpi(int index)
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return 0;
    const int dpi = GetDeviceCaps(screen, index);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The cached value, read on first use. A screen that cannot be asked counts
// as the base resolution rather than as 0, which would make every scaled
// size vanish.
int CachedDpi(int& cache, int index)
{
    if (cache > 0)
        return cache;
    const int dpi = ReadScreenDpi(index);
    cache = dpi > 0 ? dpi : BaseDpi;
    return cache;
}

int Scale(int dpi, int pixels)
{
    return (dpi * pixels + BaseDpi / 2) / BaseDpi;
}

}  // namespace

ScreenScale::ScreenScale() : lineScale_(Scale(VerticalDpi(), 1))
{
}

int ScreenScale::HorizontalDpi()
{
    return CachedDpi(horizontalDpi_, LOGPIXELSX);
}

int ScreenScale::VerticalDpi()
{
    return CachedDpi(verticalDpi_, LOGPIXELSY);
}

int ScreenScale::Horizontal(int pixels)
{
    return Scale(HorizontalDpi(), pixels);
}

int ScreenScale::Vertical(int pixels)
{
    return Scale(VerticalDpi(), pixels);
}
