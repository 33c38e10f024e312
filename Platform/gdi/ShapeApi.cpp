// Rectangles, lines and single pixels.
#include <algorithm>
#include <cstdint>

#include "gdi/ApiGuard.h"
#include "gdi/Color.h"
#include "gdi/LineRaster.h"
#include "gdi/StockObjects.h"
#include "nimbrel/winuser_draw.h"
#include "wingdi.h"

using namespace nimbrel::gdi;

namespace {

// A brush handle, or a system colour index + 1 as window classes give it.
std::shared_ptr<Brush> ResolveBrush(HBRUSH handle)
{
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    // Small values are colour indexes, not handles: COLOR_WINDOW + 1 is 6 and becomes index 5.
    // SystemColor knows indexes 0 to 28, so 30 to 64 give null and the caller reports an invalid
    // handle.
    if (value >= 1 && value <= 64)
        return SystemColorBrush(int(value) - 1);
    return LookupObjectAs<Brush>(handle);
}

// Draws the line from the current position to (x, y) and moves there.
void LineFromPosition(DeviceContext& context, Raster& raster, int x, int y)
{
    const Pen& pen = *context.SelectedPen();
    // The position is kept in logical coordinates and both ends are converted only here, for
    // drawing.
    DrawLine(raster, pen, context.SurfaceX(context.position.x), context.SurfaceY(context.position.y),
        context.SurfaceX(x), context.SurfaceY(y));
    // DrawLine leaves the end point unpainted, so the next line from this position starts with
    // that pixel and paints it once. The position moves even when a null pen drew nothing.
    context.position = POINT{x, y};
}

}  // namespace

int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    return Guarded<int>(0, [&]() -> int {
        const auto context = LookupContext(dc);
        const auto fill = ResolveBrush(brush);
        if (!context || !fill)
            return Fail(0, ERROR_INVALID_HANDLE);
        if (!rect)
            return Fail(0, ERROR_INVALID_PARAMETER);
        // A hollow brush paints nothing but still counts as success.
        if (!fill->IsHollow())
            context->MakeRaster().Fill(context->ToSurface(*rect), PixelFromColor(fill->Color()));
        return 1;
    });
}

int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    return Guarded<int>(0, [&]() -> int {
        const auto context = LookupContext(dc);
        const auto frame = ResolveBrush(brush);
        if (!context || !frame)
            return Fail(0, ERROR_INVALID_HANDLE);
        if (!rect)
            return Fail(0, ERROR_INVALID_PARAMETER);
        const RECT r = context->ToSurface(*rect);
        // An empty rectangle must stop here: with top and bottom both 5, the fills below would
        // paint rows 5 and 4.
        if (frame->IsHollow() || IsEmpty(r))
            return 1;
        Raster raster = context->MakeRaster();
        const std::uint32_t pixel = PixelFromColor(frame->Color());
        // The four one-pixel edges lie inside the rectangle: {0, 0, 4, 3} paints rows 0 and 2 and
        // columns 0 and 3. Corners are filled twice, which changes nothing because Fill
        // overwrites.
        raster.Fill(RECT{r.left, r.top, r.right, r.top + 1}, pixel);
        raster.Fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, pixel);
        raster.Fill(RECT{r.left, r.top, r.left + 1, r.bottom}, pixel);
        raster.Fill(RECT{r.right - 1, r.top, r.right, r.bottom}, pixel);
        return 1;
    });
}

BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const auto context = LookupContext(dc);
        if (!context)
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        // The corners may come in any order; sorting them keeps a rectangle given from bottom
        // right to top left from counting as empty.
        RECT r = context->ToSurface(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)});
        if (IsEmpty(r))
            return TRUE;
        Raster raster = context->MakeRaster();
        const Pen& pen = *context->SelectedPen();
        const Brush& brush = *context->SelectedBrush();
        // Without a pen the filled area is one pixel smaller at the right and
        // bottom, where the frame would have been.
        if (!brush.IsHollow()) {
            // For {0, 0, 10, 10} both cases end at pixel 8. The null pen starts at 0, while a real
            // pen starts at 1 and leaves the outer ring to the frame.
            const RECT inside = pen.IsNull() ? RECT{r.left, r.top, r.right - 1, r.bottom - 1}
                                             : RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            raster.Fill(inside, PixelFromColor(brush.Color()));
        }
        if (pen.IsNull())
            return TRUE;
        const long long lastX = r.right - 1;
        const long long lastY = r.bottom - 1;
        // Each side starts where the previous one ended, and DrawLine omits end points, so a
        // one-pixel solid pen paints each corner once. The order also lets a wide pen cover the
        // fill, which is already down. Dashes start afresh on every side.
        DrawLine(raster, pen, r.left, r.top, lastX, r.top);
        DrawLine(raster, pen, lastX, r.top, lastX, lastY);
        DrawLine(raster, pen, lastX, lastY, r.left, lastY);
        DrawLine(raster, pen, r.left, lastY, r.left, r.top);
        // A rectangle of a single pixel makes all four lines zero steps long, and they paint
        // nothing. This call gives it its pixel.
        if (lastX == r.left || lastY == r.top)
            raster.Put(lastX, lastY, PixelFromColor(pen.Color()));
        return TRUE;
    });
}

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    const auto context = LookupContext(dc);
    if (!context)
        return Fail(FALSE, ERROR_INVALID_HANDLE);
    // Must be read before the assignment below, or the caller would get the new position back.
    if (previous)
        *previous = context->position;
    context->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI LineTo(HDC dc, int x, int y)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const auto context = LookupContext(dc);
        if (!context)
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        Raster raster = context->MakeRaster();
        LineFromPosition(*context, raster, x, y);
        return TRUE;
    });
}

BOOL WINAPI Polyline(HDC dc, const POINT* points, int count)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const auto context = LookupContext(dc);
        if (!context)
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        if (!points || count < 2)
            return Fail(FALSE, ERROR_INVALID_PARAMETER);
        // Polyline leaves the current position where it was.
        const POINT saved = context->position;
        Raster raster = context->MakeRaster();
        // The position serves as the running start point of each segment, which is why it was
        // saved. Joints are painted once and the last point is left out, as with a series of
        // LineTo calls.
        context->position = points[0];
        for (int i = 1; i < count; ++i)
            LineFromPosition(*context, raster, points[i].x, points[i].y);
        context->position = saved;
        return TRUE;
    });
}

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color)
{
    return Guarded<COLORREF>(CLR_INVALID, [&]() -> COLORREF {
        const auto context = LookupContext(dc);
        if (!context)
            return Fail<COLORREF>(CLR_INVALID, ERROR_INVALID_HANDLE);
        Raster raster = context->MakeRaster();
        const long long sx = context->SurfaceX(x);
        const long long sy = context->SurfaceY(y);
        // A point outside the clip returns CLR_INVALID without going through Fail. The value
        // cannot be mistaken for a colour, since the colour returned below has its high byte
        // cleared.
        if (!raster.Contains(sx, sy))
            return CLR_INVALID;
        raster.Put(sx, sy, PixelFromColor(color));
        return color & 0xFFFFFF;
    });
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y)
{
    return Guarded<COLORREF>(CLR_INVALID, [&]() -> COLORREF {
        const auto context = LookupContext(dc);
        if (!context)
            return Fail<COLORREF>(CLR_INVALID, ERROR_INVALID_HANDLE);
        const Raster raster = context->MakeRaster();
        const long long sx = context->SurfaceX(x);
        const long long sy = context->SurfaceY(y);
        // Get indexes the buffer unchecked, so this test has to come first.
        if (!raster.Contains(sx, sy))
            return CLR_INVALID;
        return ColorFromPixel(raster.Get(sx, sy));
    });
}
