/*
 * Drawing helpers shared by the controls: colours agreed with the parent, scaled sizes, and simple
 * shapes. PrepareColors comes first in a paint, since it fills the background and sets the text
 * colour and mode that later text output relies on. The shapes are built from filled rectangles or
 * pen lines, and each function deletes the brush or pen it creates. When one cannot be created,
 * the shape is left out.
 */
#include "controls/ControlPaint.h"

#include <algorithm>
#include <mutex>

#include "device/DeviceDirectory.h"
#include "gdi/DeviceMetrics.h"

namespace nimbrel::controls {
namespace {

// The screen's DPI, read once per device like the display's frame.
int CachedDpi()
{
    static std::mutex mutex;
    static unsigned generation = 0;
    static int dpi = 0;
    std::lock_guard lock(mutex);
    // A changed generation means another device, whose DPI may differ; a dpi of 0 means it has not
    // been read yet. The lock keeps the two values in step between threads.
    const unsigned current = device::Generation();
    if (dpi == 0 || generation != current) {
        dpi = gdi::ScreenDpi();
        generation = current;
    }
    return dpi;
}

bool IsBrush(LRESULT result)
{
    return result && GetObjectType(reinterpret_cast<HGDIOBJ>(result)) == OBJ_BRUSH;
}

}  // namespace

int Scale(int pixelsAt96)
{
    return gdi::ScaleForDpi(pixelsAt96, CachedDpi());
}

// Asks the parent for colours as the WM_CTLCOLOR messages do. The defaults are put into the DC
// first, so a parent that sets just one colour leaves the other at its default.
Colors PrepareColors(HWND control, HDC dc, UINT message, const RECT& area, int defaultText, int defaultBackground)
{
    SetTextColor(dc, GetSysColor(defaultText));
    SetBkColor(dc, GetSysColor(defaultBackground));
    const HWND parent = GetParent(control);
    const LRESULT result =
        parent ? SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)) : 0;
    Colors colors{GetSysColor(defaultText), GetSysColor(defaultBackground)};
    // With a zero result the parent's changes to the DC do not count, and the defaults stay in
    // force.
    if (result) {
        colors.text = GetTextColor(dc);
        colors.background = GetBkColor(dc);
    }
    // The area is filled with the parent's own brush. If that is solid, its colour replaces the
    // background from the DC, so that the returned value matches what is on the screen.
    if (IsBrush(result)) {
        FillRect(dc, &area, reinterpret_cast<HBRUSH>(result));
        LOGBRUSH brush{};
        if (GetObjectW(reinterpret_cast<HGDIOBJ>(result), sizeof brush, &brush) == sizeof brush &&
            brush.lbStyle == BS_SOLID)
            colors.background = brush.lbColor;
    } else {
        FillSolid(dc, area, colors.background);
    }
    // Set again because a parent that returned 0 may still have changed the DC. Transparent mode
    // keeps text from painting boxes over the background.
    SetTextColor(dc, colors.text);
    SetBkMode(dc, TRANSPARENT);
    return colors;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const HBRUSH brush = CreateSolidBrush(color);
    if (!brush)
        return;
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The side strips run between the top and bottom ones: in a 10 by 10 rectangle with thickness 2
// they cover rows 2 to 7. In a very low rectangle they come out empty and FillSolid skips them.
void FrameSolid(HDC dc, const RECT& rect, COLORREF color, int thickness)
{
    const int t = std::max(1, thickness);
    FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + t}, color);
    FillSolid(dc, RECT{rect.left, rect.bottom - t, rect.right, rect.bottom}, color);
    FillSolid(dc, RECT{rect.left, rect.top + t, rect.left + t, rect.bottom - t}, color);
    FillSolid(dc, RECT{rect.right - t, rect.top + t, rect.right, rect.bottom - t}, color);
}

void DrawArrow(HDC dc, const RECT& box, Direction direction, COLORREF color)
{
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    // The triangle's depth along its direction and its base across it.
    int depth = std::max(1, (horizontal ? width : height) / 2);
    // The base is limited by the room across the arrow, and the depth is then taken from the base
    // to keep the slope. A box 8 wide and 20 high, pointing down, starts with depth 10, gets base
    // 8 and ends with depth 4, drawn as lines of 1, 3, 5 and 7 pixels. Both stay at least 1, so
    // the division in the loop is never by zero.
    const int base = std::max(1, std::min(horizontal ? height : width, depth * 2));
    depth = std::max(1, (base + 1) / 2);
    const int cx = box.left + width / 2;
    const int cy = box.top + height / 2;
    const HBRUSH brush = CreateSolidBrush(color);
    if (!brush)
        return;
    for (int i = 0; i < depth; ++i) {
        // Row i from the tip: its half-length grows with the distance.
        const int half = (i * base) / (2 * depth);
        RECT row{};
        switch (direction) {
        case Direction::Left: {
            const int x = cx - depth / 2 + i;
            row = RECT{x, cy - half, x + 1, cy + half + 1};
            break;
        }
        case Direction::Right: {
            const int x = cx + depth / 2 - i;
            row = RECT{x, cy - half, x + 1, cy + half + 1};
            break;
        }
        case Direction::Up: {
            const int y = cy - depth / 2 + i;
            row = RECT{cx - half, y, cx + half + 1, y + 1};
            break;
        }
        case Direction::Down: {
            const int y = cy + depth / 2 - i;
            row = RECT{cx - half, y, cx + half + 1, y + 1};
            break;
        }
        }
        FillRect(dc, &row, brush);
    }
    DeleteObject(brush);
}

void DrawCheckMark(HDC dc, const RECT& box, COLORREF color)
{
    const int size = std::min(box.right - box.left, box.bottom - box.top);
    if (size <= 2)
        return;
    const int thickness = std::max(2, size / 6);
    const HPEN pen = CreatePen(PS_SOLID, thickness, color);
    if (!pen)
        return;
    const HGDIOBJ previous = SelectObject(dc, pen);
    // Fractions of the box, multiplied before dividing to keep precision: for size 20 the points
    // are (4, 10), (8, 14) and (16, 5) from its corner.
    const POINT points[] = {
        {box.left + size * 2 / 10, box.top + size * 5 / 10},
        {box.left + size * 4 / 10, box.top + size * 7 / 10},
        {box.left + size * 8 / 10, box.top + size * 25 / 100},
    };
    Polyline(dc, points, 3);
    // The old pen goes back first, because a pen must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void FillDisc(HDC dc, const RECT& box, COLORREF color)
{
    const int size = std::min(box.right - box.left, box.bottom - box.top);
    if (size <= 0)
        return;
    const HBRUSH brush = CreateSolidBrush(color);
    if (!brush)
        return;
    // Twice the coordinates, so that the centre may fall between pixels.
    const int diameter2 = size;
    // In doubled units the radius equals `size`, and each row is measured at its middle, y * 2 +
    // 1. For size 4, row 0 has dy2 = -3, leaving 16 - 9 = 7, so half2 is 2 and pixels 1 and 2 are
    // filled; row 1 leaves 15, half2 is 3 and all four are filled.
    const int cx2 = box.left * 2 + size;
    const int cy2 = box.top * 2 + size;
    for (int y = box.top; y < box.top + size; ++y) {
        const int dy2 = y * 2 + 1 - cy2;
        const int remaining = diameter2 * diameter2 - dy2 * dy2;
        if (remaining < 0)
            continue;
        int half2 = 0;
        while ((half2 + 1) * (half2 + 1) <= remaining)
            ++half2;
        const RECT row{(cx2 - half2) / 2, y, (cx2 + half2 + 1) / 2, y + 1};
        FillRect(dc, &row, brush);
    }
    DeleteObject(brush);
}

void FillTriangle(HDC dc, const RECT& box, COLORREF color)
{
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (width <= 0 || height <= 0)
        return;
    const HBRUSH brush = CreateSolidBrush(color);
    if (!brush)
        return;
    // The point is at the top and the last row spans the full width: 8 wide and 4 high gives rows
    // of 2, 4, 6 and 8 pixels. An odd width adds its middle column to each row.
    for (int i = 0; i < height; ++i) {
        const int half = (width * (i + 1)) / (2 * height);
        const int cx = box.left + width / 2;
        const RECT row{cx - half, box.top + i, cx + half + (width % 2), box.top + i + 1};
        FillRect(dc, &row, brush);
    }
    DeleteObject(brush);
}

void DrawStroke(HDC dc, const POINT* points, int count, int width, COLORREF color)
{
    const HPEN pen = CreatePen(PS_SOLID, std::max(1, width), color);
    if (!pen)
        return;
    const HGDIOBJ previous = SelectObject(dc, pen);
    Polyline(dc, points, count);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// Measures the font now selected in the DC, so select the font before calling. If the metrics
// cannot be read, a scaled 16 pixels stands in.
int LineHeight(HDC dc)
{
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc, &metrics))
        return Scale(16);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

COLORREF FocusColor()
{
    return GetSysColor(COLOR_HIGHLIGHT);
}

int FocusFrameWidth()
{
    return std::max(2, Scale(2));
}

COLORREF FrameColor()
{
    return GetSysColor(COLOR_BTNSHADOW);
}

// `weight` is the share of `b` in 256ths, from 0 for pure `a` to 256 for pure `b`. Blending 200
// towards 0 with weight 64 gives 200 * 192 / 256 = 150.
COLORREF Blend(COLORREF a, COLORREF b, int weight)
{
    const auto mix = [weight](int x, int y) { return (x * (256 - weight) + y * weight) / 256; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

}  // namespace nimbrel::controls
