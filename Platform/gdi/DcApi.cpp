// Device contexts on surfaces: making them, their colours and modes, their
// clip, and the device's capabilities.
#include <utility>

#include "gdi/ApiGuard.h"
#include "gdi/DeviceMetrics.h"
#include "gdi/Surface.h"
#include "wingdi.h"

using namespace nimbrel::gdi;

namespace nimbrel::gdi {

// The context works on the caller's surface through the pointer, not on a copy, and is reached
// afterwards through the returned handle. A null surface or an exception while building or
// inserting it gives a null handle with the last error set.
HDC CreateDeviceContext(Surface* surface, POINT origin, RECT clip, TextRecorder* recorder)
{
    return Guarded<HDC>(nullptr, [&]() -> HDC {
        if (!surface)
            return Fail<HDC>(nullptr, ERROR_INVALID_PARAMETER);
        return static_cast<HDC>(InsertObject(std::make_shared<DeviceContext>(surface, origin, clip, recorder)));
    });
}

void DestroyDeviceContext(HDC dc)
{
    // The lookup comes first so that a handle that names no device context is not removed from the
    // object table.
    Guarded<bool>(false, [&]() { return LookupContext(dc) && RemoveObject(dc); });
}

// Replaces the clip outright, in surface coordinates, so it can widen what IntersectClipRect has
// narrowed. An unknown handle changes nothing.
void SetDeviceContextClip(HDC dc, RECT clip)
{
    Guarded<bool>(false, [&]() {
        const auto context = LookupContext(dc);
        if (context)
            context->SetClip(clip);
        return bool(context);
    });
}

}  // namespace nimbrel::gdi

namespace {

// A clip is always one rectangle, so these two kinds are enough.
int RegionKind(const RECT& rect)
{
    return IsEmpty(rect) ? NULLREGION : SIMPLEREGION;
}

}  // namespace

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color)
{
    const auto context = LookupContext(dc);
    if (!context)
        return Fail<COLORREF>(CLR_INVALID, ERROR_INVALID_HANDLE);
    // The mask drops the top byte, so 0x01FF8040 is stored as 0x00FF8040. A stored colour
    // therefore never equals CLR_INVALID, and the previous colour returned here cannot be mistaken
    // for a failure.
    return std::exchange(context->textColor, color & 0xFFFFFF);
}

COLORREF WINAPI GetTextColor(HDC dc)
{
    const auto context = LookupContext(dc);
    if (!context)
        return Fail<COLORREF>(CLR_INVALID, ERROR_INVALID_HANDLE);
    return context->textColor;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF color)
{
    const auto context = LookupContext(dc);
    if (!context)
        return Fail<COLORREF>(CLR_INVALID, ERROR_INVALID_HANDLE);
    return std::exchange(context->backgroundColor, color & 0xFFFFFF);
}

COLORREF WINAPI GetBkColor(HDC dc)
{
    const auto context = LookupContext(dc);
    if (!context)
        return Fail<COLORREF>(CLR_INVALID, ERROR_INVALID_HANDLE);
    return context->backgroundColor;
}

int WINAPI SetBkMode(HDC dc, int mode)
{
    const auto context = LookupContext(dc);
    if (!context)
        return Fail(0, ERROR_INVALID_HANDLE);
    // Checked before the exchange, so a rejected mode leaves the current one in place.
    if (mode != OPAQUE && mode != TRANSPARENT)
        return Fail(0, ERROR_INVALID_PARAMETER);
    return std::exchange(context->backgroundMode, mode);
}

int WINAPI GetBkMode(HDC dc)
{
    const auto context = LookupContext(dc);
    if (!context)
        return Fail(0, ERROR_INVALID_HANDLE);
    return context->backgroundMode;
}

int WINAPI GetClipBox(HDC dc, LPRECT rect)
{
    const auto context = LookupContext(dc);
    if (!context)
        return Fail(ERROR, ERROR_INVALID_HANDLE);
    if (!rect)
        return Fail(ERROR, ERROR_INVALID_PARAMETER);
    // The clip is kept in surface coordinates, but callers expect logical ones: with origin (10,
    // 20), a clip of {10, 20, 110, 70} is reported as {0, 0, 100, 50}. An empty clip is reported
    // as all zeros instead of being shifted by the origin.
    const RECT clip = context->Clip();
    *rect = IsEmpty(clip) ? RECT{0, 0, 0, 0} : context->ToLogical(clip);
    return RegionKind(clip);
}

int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    const auto context = LookupContext(dc);
    if (!context)
        return Fail(ERROR, ERROR_INVALID_HANDLE);
    // The rectangle is moved to surface coordinates before it meets the clip, so the result can
    // only shrink. With origin (10, 20), {0, 0, 50, 50} becomes {10, 20, 60, 70}.
    const RECT clip = Intersect(context->Clip(), context->ToSurface(RECT{left, top, right, bottom}));
    context->SetClip(clip);
    return RegionKind(clip);
}

int WINAPI GetDeviceCaps(HDC dc, int index)
{
    return Guarded<int>(0, [&]() -> int {
        // The handle is only checked; the answers describe the screen and are the same for each
        // context.
        if (!LookupContext(dc))
            return Fail(0, ERROR_INVALID_HANDLE);
        switch (index) {
        case DRIVERVERSION:
            return 0x0500;
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case HORZSIZE:
            // Pixels to millimetres at 25.4 per inch, with both sides scaled by ten to stay in
            // integers. Multiplying first keeps the precision: 240 pixels at 96 dpi give 60960 /
            // 960 = 63, rounded down.
            return ScreenWidth() * 254 / (ScreenDpi() * 10);
        case VERTSIZE:
            return ScreenHeight() * 254 / (ScreenDpi() * 10);
        case HORZRES:
            return ScreenWidth();
        case VERTRES:
            return ScreenHeight();
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return ScreenDpi();
        // An index not listed gives 0 without going through Fail, so the return value alone does
        // not tell it from a bad handle.
        default:
            return 0;
        }
    });
}
