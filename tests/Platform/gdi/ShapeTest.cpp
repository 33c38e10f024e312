/*
 * Tests what the drawing calls leave on a surface: fills, lines, rectangles, polylines, single
 * pixels, and clipping. The tests draw through a canvas's context and then inspect the surface
 * behind it, comparing the bounds of the changed area, sampled pixels or a count of painted ones.
 * Rectangles exclude their right and bottom edges, and lines exclude their end point, which
 * explains most expected numbers. The fill, line and clip tests are driven by tables, with the
 * brush or drawing code held as a function so that it runs only once the test's device exists.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "Canvas.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::gdi::test {
namespace {

struct FillCase {
    std::string name;
    // A factory and not a handle, because the table is built before any fixture, and so before the
    // device, exists.
    std::function<HBRUSH()> brush;
    RECT rect;
    // Bounds of the painted area in surface coordinates; {0, 0, 0, 0} stands for nothing painted.
    RECT changed;
    // The colour as the surface stores it, 0xRRGGBB, which is the reverse byte order of a
    // COLORREF.
    std::uint32_t pixel;
};

void PrintTo(const FillCase& c, std::ostream* out)
{
    *out << c.name;
}

class FillRectCases : public ::testing::TestWithParam<FillCase> {
protected:
    nimbrel::test::TempDevice device;
    Canvas canvas{40, 40};
};

TEST_P(FillRectCases, PaintsExactlyTheRectangle)
{
    const FillCase& c = GetParam();
    // Success is expected even where nothing gets painted, as with the hollow brush and the
    // inverted rectangle.
    EXPECT_NE(FillRect(canvas.dc, &c.rect, c.brush()), 0);
    EXPECT_EQ(canvas.Changed(), c.changed);
    // An empty area has no top-left pixel to sample, so the colour check is skipped.
    if (c.changed.right > c.changed.left) {
        EXPECT_EQ(canvas.Pixel(c.changed.left, c.changed.top), c.pixel);
    }
}

// The index case passes COLOR_HIGHLIGHT + 1 cast to a brush handle, the platform's shorthand for a
// system colour; the 1 keeps index 0 distinct from a null brush. In the last case {30, 30, 5000,
// 5000} is cut to {30, 30, 40, 40} by the 40x40 surface.
INSTANTIATE_TEST_SUITE_P(Gdi, FillRectCases,
    ::testing::Values(FillCase{"solid", [] { return CreateSolidBrush(RGB(255, 0, 0)); }, {2, 3, 7, 9}, {2, 3, 7, 9},
                          0xFF0000},
        FillCase{"system_colour_index_plus_one", [] { return reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1); },
            {0, 0, 4, 4}, {0, 0, 4, 4}, 0x2464C8},
        FillCase{"system_colour_brush", [] { return GetSysColorBrush(COLOR_BTNFACE); }, {1, 1, 2, 2}, {1, 1, 2, 2},
            0xD6DCE6},
        FillCase{"hollow_brush", [] { return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); }, {0, 0, 9, 9},
            {0, 0, 0, 0}, 0},
        FillCase{"inverted_rectangle", [] { return CreateSolidBrush(0); }, {9, 9, 2, 2}, {0, 0, 0, 0}, 0},
        FillCase{"beyond_surface", [] { return CreateSolidBrush(0); }, {30, 30, 5000, 5000}, {30, 30, 40, 40},
            0x000000}),
    nimbrel::test::NameOfCase());

struct LineCase {
    std::string name;
    int style;
    int width;
    POINT from;
    POINT to;
    RECT changed;
    int pixels;  // how many pixels the line paints
};

void PrintTo(const LineCase& c, std::ostream* out)
{
    *out << c.name;
}

class LineCases : public ::testing::TestWithParam<LineCase> {
protected:
    nimbrel::test::TempDevice device;
    Canvas canvas{40, 40};
};

TEST_P(LineCases, PaintsThePixelsAlongTheLineWithoutItsEnd)
{
    const LineCase& c = GetParam();
    HPEN pen = CreatePen(c.style, c.width, RGB(0, 0, 0));
    HGDIOBJ previous = SelectObject(canvas.dc, pen);
    // Starts at -1 so that reading 0 afterwards proves MoveToEx wrote the context's initial
    // position.
    POINT old{-1, -1};
    ASSERT_TRUE(MoveToEx(canvas.dc, c.from.x, c.from.y, &old));
    EXPECT_EQ(old.x, 0);
    ASSERT_TRUE(LineTo(canvas.dc, c.to.x, c.to.y));
    EXPECT_EQ(canvas.Changed(), c.changed);
    // The bounds cannot reveal gaps or missing thickness, so the painted pixels are counted too.
    int painted = 0;
    for (std::uint32_t pixel : canvas.surface.pixels)
        painted += pixel != background;
    EXPECT_EQ(painted, c.pixels);
    // The current position moved to the end.
    MoveToEx(canvas.dc, 0, 0, &old);
    EXPECT_EQ(old.x, c.to.x);
    EXPECT_EQ(old.y, c.to.y);
    // The pen must leave the context first, since DeleteObject refuses a selected object.
    SelectObject(canvas.dc, previous);
    DeleteObject(pen);
}

// The end point is left out: 2 to 10 paints x 2 to 9, and 10 to 2 paints x 10 down to 3, 8 pixels
// either way. An even width puts its extra row below, so width 2 at y 5 covers rows 5 and 6, 40 *
// 2 = 80 pixels. The dashed line paints 12 of 18 pixels, the last at x 14. The far line spans
// 4,000,000,000 units, more than a 32-bit int holds, yet must paint just the 40 visible pixels.
INSTANTIATE_TEST_SUITE_P(Gdi, LineCases,
    ::testing::Values(LineCase{"horizontal", PS_SOLID, 1, {2, 5}, {10, 5}, {2, 5, 10, 6}, 8},
        LineCase{"horizontal_backwards", PS_SOLID, 1, {10, 5}, {2, 5}, {3, 5, 11, 6}, 8},
        LineCase{"two_wide_covers_row_and_next", PS_SOLID, 2, {0, 5}, {40, 5}, {0, 5, 40, 7}, 80},
        LineCase{"three_wide_is_centred", PS_SOLID, 3, {2, 5}, {10, 5}, {2, 4, 10, 7}, 24},
        LineCase{"vertical", PS_SOLID, 1, {4, 2}, {4, 9}, {4, 2, 5, 9}, 7},
        LineCase{"two_wide_vertical", PS_SOLID, 2, {4, 2}, {4, 9}, {4, 2, 6, 9}, 14},
        LineCase{"diagonal", PS_SOLID, 1, {0, 0}, {5, 5}, {0, 0, 5, 5}, 5},
        LineCase{"shallow", PS_SOLID, 1, {0, 0}, {10, 2}, {0, 0, 10, 3}, 10},
        LineCase{"zero_width_pen_is_one_pixel", PS_SOLID, 0, {0, 1}, {3, 1}, {0, 1, 3, 2}, 3},
        LineCase{"dashed", PS_DASH, 1, {0, 1}, {18, 1}, {0, 1, 15, 2}, 12},
        LineCase{"null_pen", PS_NULL, 1, {0, 1}, {18, 1}, {0, 0, 0, 0}, 0},
        LineCase{"point", PS_SOLID, 1, {3, 3}, {3, 3}, {0, 0, 0, 0}, 0},
        LineCase{"clipped_far_line", PS_SOLID, 1, {-2000000000, 7}, {2000000000, 7}, {0, 7, 40, 8}, 40}),
    nimbrel::test::NameOfCase());

class Shapes : public ::testing::Test {
protected:
    nimbrel::test::TempDevice device;
    Canvas canvas{40, 40};
};

TEST_F(Shapes, RectangleFramesWithThePenAndFillsWithTheBrush)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(canvas.dc, red);
    ASSERT_TRUE(Rectangle(canvas.dc, 2, 2, 8, 6));
    EXPECT_EQ(canvas.Changed(), (RECT{2, 2, 8, 6}));
    // The corners (2, 2) and (7, 5) belong to the frame drawn by the default black pen; the red
    // fill begins one pixel further in.
    EXPECT_EQ(canvas.Pixel(2, 2), 0x000000u);
    EXPECT_EQ(canvas.Pixel(7, 5), 0x000000u);
    EXPECT_EQ(canvas.Pixel(3, 3), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(6, 4), 0xFF0000u);

    // Without a pen, the fill stops one pixel short at the right and bottom.
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    ASSERT_TRUE(Rectangle(canvas.dc, 20, 20, 26, 24));
    // For 20, 20, 26, 24 the fill covers x 20 to 24 and y 20 to 22, so column 25 and row 23 stay
    // untouched.
    EXPECT_EQ(canvas.Pixel(20, 20), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(24, 22), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(25, 22), background);
    EXPECT_EQ(canvas.Pixel(24, 23), background);
    SelectObject(canvas.dc, oldBrush);
    EXPECT_TRUE(DeleteObject(red));
}

TEST_F(Shapes, FrameRectAndPolyline)
{
    // The frame is one pixel thick and lies inside the rectangle, so it runs from 1 to 4 and
    // leaves (2, 2) alone.
    const RECT frame{1, 1, 5, 5};
    ASSERT_NE(FrameRect(canvas.dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(canvas.Pixel(1, 1), 0u);
    EXPECT_EQ(canvas.Pixel(4, 4), 0u);
    EXPECT_EQ(canvas.Pixel(2, 2), background);

    const POINT points[] = {{10, 10}, {20, 10}, {20, 20}};
    // Gives the position a recognisable value, so a Polyline that moved it would be noticed.
    MoveToEx(canvas.dc, 33, 33, nullptr);
    ASSERT_TRUE(Polyline(canvas.dc, points, 3));
    EXPECT_EQ(canvas.Pixel(10, 10), 0u);
    EXPECT_EQ(canvas.Pixel(20, 10), 0u);
    // The second segment paints down to y 19; its end point (20, 20) is left out, as with LineTo.
    EXPECT_EQ(canvas.Pixel(20, 19), 0u);
    EXPECT_EQ(canvas.Pixel(20, 20), background);
    POINT position{};
    MoveToEx(canvas.dc, 0, 0, &position);
    EXPECT_EQ(position.x, 33) << "Polyline leaves the current position alone";
    // A single point makes no segment, and the call must fail.
    EXPECT_FALSE(Polyline(canvas.dc, points, 1));
}

TEST_F(Shapes, PixelsRoundTripInsideTheClipOnly)
{
    EXPECT_EQ(SetPixel(canvas.dc, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 4), RGB(1, 2, 3));
    EXPECT_EQ(canvas.Pixel(3, 4), 0x010203u) << "COLORREF is blue-green-red, the surface red-green-blue";
    // On a 40 pixel wide surface the last column is 39, so x 40 is just outside. CLR_INVALID marks
    // the failure.
    EXPECT_EQ(SetPixel(canvas.dc, 40, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, -1, 0), CLR_INVALID);
}

TEST_F(Shapes, OriginShiftsLogicalCoordinates)
{
    // The canvas takes its clip in surface coordinates and the origin that logical (0, 0) maps to.
    // Logical 0 to 5 therefore lands on 10 to 15, while GetClipBox answers in logical units: 10 to
    // 40 less 10 gives 0 to 30.
    Canvas shifted(40, 40, RECT{10, 10, 40, 40}, POINT{10, 10});
    const RECT rect{0, 0, 5, 5};
    FillRect(shifted.dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(shifted.Changed(), (RECT{10, 10, 15, 15}));
    RECT clip{};
    EXPECT_EQ(GetClipBox(shifted.dc, &clip), SIMPLEREGION);
    EXPECT_EQ(clip, (RECT{0, 0, 30, 30}));
}

// Each operation draws across the clip [10, 30) x [10, 30) or far beyond it.
struct ClipCase {
    std::string name;
    std::function<void(HDC)> draw;
};

void PrintTo(const ClipCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipCases : public ::testing::TestWithParam<ClipCase> {
protected:
    nimbrel::test::TempDevice device;
};

TEST_P(ClipCases, NothingChangesOutsideTheClip)
{
    // Built here and not in the fixture, because this test needs a clip smaller than the surface.
    Canvas canvas(40, 40, RECT{10, 10, 30, 30}, POINT{0, 0});
    SetTextColor(canvas.dc, RGB(0, 0, 0));
    SetBkColor(canvas.dc, RGB(0, 255, 0));
    GetParam().draw(canvas.dc);
    const RECT changed = canvas.Changed();
    // An empty result has its right edge at 0 and would fail the bounds below, though painting
    // nothing keeps the rule.
    if (changed.right == 0)
        return;
    EXPECT_GE(changed.left, 10);
    EXPECT_GE(changed.top, 10);
    EXPECT_LE(changed.right, 30);
    EXPECT_LE(changed.bottom, 30);
}

// Makes a 16x16 icon with every pixel opaque black. The caller must destroy it.
HICON OpaqueIcon()
{
    static const std::vector<std::uint32_t> pixels(16 * 16, 0xFF000000);
    return CreateIconFromPixels(16, 16, pixels.data());
}

INSTANTIATE_TEST_SUITE_P(Gdi, ClipCases,
    ::testing::Values(ClipCase{"fill_rect",
                          [](HDC dc) {
                              const RECT r{0, 0, 40, 40};
                              FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                          }},
        ClipCase{"wide_line",
            [](HDC dc) {
                HPEN pen = CreatePen(PS_SOLID, 9, 0);
                SelectObject(dc, pen);
                MoveToEx(dc, -100, 20, nullptr);
                LineTo(dc, 100, 25);
                MoveToEx(dc, 20, -100, nullptr);
                LineTo(dc, 25, 100);
                SelectObject(dc, GetStockObject(BLACK_PEN));
                DeleteObject(pen);
            }},
        ClipCase{"rectangle", [](HDC dc) { Rectangle(dc, 0, 0, 40, 40); }},
        ClipCase{"text_no_clip",
            [](HDC dc) {
                // DT_NOCLIP lifts clipping to the text rectangle; the context's own clip must
                // still hold.
                RECT r{0, 0, 40, 40};
                DrawTextW(dc, u"WWWWWW\nWWWWWW\nWWWWWW", -1, &r, DT_NOCLIP);
            }},
        ClipCase{"ext_text_out_opaque",
            [](HDC dc) {
                const RECT r{0, 0, 40, 40};
                ExtTextOutW(dc, 0, 15, ETO_OPAQUE, &r, u"WWWW", 4, nullptr);
            }},
        ClipCase{"icon_scaled_over_everything",
            [](HDC dc) {
                HICON icon = OpaqueIcon();
                // From -5, a size of 60 reaches 55, so the scaled icon covers the whole 40x40
                // surface and the clip alone limits it.
                DrawIconEx(dc, -5, -5, icon, 60, 60, 0, nullptr, DI_NORMAL);
                DestroyIcon(icon);
            }},
        ClipCase{"pixels_around", [](HDC dc) {
                     // Row 5 and column 5 both lie outside the clip, so none of these pixels may
                     // appear.
                     for (int i = 0; i < 40; ++i) {
                         SetPixel(dc, i, 5, 0);
                         SetPixel(dc, 5, i, 0);
                     }
                 }},
        ClipCase{"extreme_coordinates",
            [](HDC dc) {
                // The width of this rectangle does not fit in an int, so sizes and centres
                // computed without care would overflow.
                RECT r{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
                FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                DrawTextW(dc, u"far", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                TextOutW(dc, INT_MAX, INT_MIN, u"far", 3);
                Rectangle(dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
                MoveToEx(dc, INT_MIN, INT_MIN, nullptr);
                LineTo(dc, INT_MAX, INT_MAX);
            }},
        ClipCase{"intersect_clip_narrows",
            [](HDC dc) {
                // 10 to 30 cut by 0 to 15 leaves 10 to 15, and the fill below must respect it.
                EXPECT_EQ(IntersectClipRect(dc, 0, 0, 15, 15), SIMPLEREGION);
                const RECT r{0, 0, 40, 40};
                FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                RECT clip{};
                GetClipBox(dc, &clip);
                EXPECT_EQ(clip, (RECT{10, 10, 15, 15}));
                // 20 to 25 lies inside the original clip but misses the narrowed one, so the
                // result is empty: clips accumulate.
                EXPECT_EQ(IntersectClipRect(dc, 20, 20, 25, 25), NULLREGION);
            }}),
    nimbrel::test::NameOfCase());

TEST(Clip, ContextClipLargerThanSurfaceStaysOnTheSurface)
{
    nimbrel::test::TempDevice device;
    // The clip reaches far past the 20x20 surface, so painting has to be limited by the surface as
    // well.
    Canvas canvas(20, 20, RECT{-100, -100, 500, 500}, POINT{-3, -3});
    const RECT r{-1000, -1000, 1000, 1000};
    EXPECT_NE(FillRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    EXPECT_EQ(canvas.Changed(), (RECT{0, 0, 20, 20}));

    // A narrowed clip (an update region) limits later painting.
    SetDeviceContextClip(canvas.dc, RECT{0, 0, 5, 5});
    const RECT all{-10, -10, 40, 40};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(canvas.Pixel(4, 4), background);
    EXPECT_EQ(canvas.Pixel(5, 5), 0u);
}

}  // namespace
}  // namespace nimbrel::gdi::test
