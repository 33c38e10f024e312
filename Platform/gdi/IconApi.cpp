// Icons made from pixels, drawn at their size or scaled.
#include <cstdint>
#include <vector>

#include "gdi/ApiGuard.h"
#include "gdi/Color.h"
#include "gdi/DeviceMetrics.h"
#include "gdi/Icon.h"
#include "gdi/StockObjects.h"
#include "gdi/Surface.h"
#include "nimbrel/winuser_draw.h"

using namespace nimbrel::gdi;

namespace {

// Icons larger than this are refused: no device icon comes near it, and a
// bad size must not turn into a huge allocation.
constexpr int maxIconSide = 4096;

// Values 1 to 64 stand for a system colour index plus one: 6 means index 5. They cannot collide
// with real handles, which the object table starts at 0x40000000.
std::shared_ptr<Brush> ResolveBackground(HBRUSH handle)
{
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value >= 1 && value <= 64)
        return SystemColorBrush(int(value) - 1);
    return LookupObjectAs<Brush>(handle);
}

}  // namespace

namespace nimbrel::gdi {

HICON CreateIconFromPixels(int width, int height, const std::uint32_t* argb)
{
    return Guarded<HICON>(nullptr, [&]() -> HICON {
        // The sides are checked before they are multiplied, which bounds the copy at 4096 * 4096
        // pixels, or 64 MiB.
        if (width <= 0 || height <= 0 || width > maxIconSide || height > maxIconSide || !argb)
            return Fail<HICON>(nullptr, ERROR_INVALID_PARAMETER);
        // The icon keeps its own copy, so the caller's array is free once this returns.
        std::vector<std::uint32_t> pixels(argb, argb + std::size_t(width) * std::size_t(height));
        return static_cast<HICON>(InsertObject(std::make_shared<Icon>(width, height, std::move(pixels))));
    });
}

// Each output pointer may be null. Nothing is written for an unknown handle, and the pixels are
// copied out, so they outlast the icon.
bool GetIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb)
{
    return Guarded<bool>(false, [&]() {
        const auto found = LookupObjectAs<Icon>(icon);
        if (!found)
            return false;
        if (width)
            *width = found->Width();
        if (height)
            *height = found->Height();
        if (argb)
            *argb = found->Pixels();
        return true;
    });
}

}  // namespace nimbrel::gdi

// Context, icon, then size and flags are checked in that order, so the first bad one decides the
// error code. The background is painted before the icon because the icon blends over it. The
// unnamed UINT is ignored.
BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH background, UINT flags)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const auto context = LookupContext(dc);
        const auto found = LookupObjectAs<Icon>(icon);
        if (!context)
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        if (!found)
            return Fail(FALSE, ERROR_INVALID_ICON_HANDLE);
        // DI_NORMAL is DI_IMAGE and DI_MASK together, so this refuses flags that contain neither.
        if (width < 0 || height < 0 || !(flags & DI_NORMAL))
            return Fail(FALSE, ERROR_INVALID_PARAMETER);
        // Each side is resolved on its own: a 32x32 icon with width 0 and height 48 is drawn 32x48
        // without DI_DEFAULTSIZE.
        if (width == 0)
            width = (flags & DI_DEFAULTSIZE) ? ScaleToScreen(32) : found->Width();
        if (height == 0)
            height = (flags & DI_DEFAULTSIZE) ? ScaleToScreen(32) : found->Height();
        Raster raster = context->MakeRaster();
        const long long left = context->SurfaceX(x);
        const long long top = context->SurfaceY(y);
        if (background) {
            const auto brush = ResolveBackground(background);
            if (!brush)
                return Fail(FALSE, ERROR_INVALID_HANDLE);
            // A hollow brush is valid but paints nothing. The edges are added in 64 bits and
            // clamped because RECT holds only LONG values.
            if (!brush->IsHollow())
                raster.Fill(RECT{ClampCoordinate(left), ClampCoordinate(top), ClampCoordinate(left + width),
                                ClampCoordinate(top + height)},
                    PixelFromColor(brush->Color()));
        }
        const bool useColor = flags & DI_IMAGE;
        const bool useAlpha = flags & DI_MASK;
        found->Draw(raster, left, top, width, height, useColor, useAlpha);
        return TRUE;
    });
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon)
{
    // Zero sizes with DI_DEFAULTSIZE give 32 pixels scaled to the screen, not the icon's own size:
    // at 192 DPI a 16x16 icon is drawn 64x64.
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

BOOL WINAPI DestroyIcon(HICON icon)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        // The kind is checked first so that a font or brush handle is not removed here.
        // RemoveObject can still fail if another thread destroyed the icon in between. A drawing
        // call under way holds its own shared_ptr, so the pixels live until it ends.
        if (!LookupObjectAs<Icon>(icon) || !RemoveObject(icon))
            return Fail(FALSE, ERROR_INVALID_ICON_HANDLE);
        return TRUE;
    });
}
