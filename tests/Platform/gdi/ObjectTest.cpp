/*
 * Tests device contexts and the objects selected into them: selecting, deleting and describing
 * fonts, brushes and pens, and the failure results of calls given bad input. Both fixtures build a
 * 16x16 canvas whose context starts out with stock objects, so a test knows what its first
 * selection must hand back. A selected object has to be put back, or its context destroyed, before
 * DeleteObject accepts it, and the tests order their cleanup by that rule. The refusal cases form
 * a table of lambdas run by one parameterised test, which passes in a live context and expects
 * true when the call failed as it should.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Canvas.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::gdi::test {
namespace {

class Objects : public ::testing::Test {
protected:
    // Declared before the canvas, so it is constructed first and destroyed last; the canvas lives
    // entirely within the device's lifetime.
    nimbrel::test::TempDevice device;
    Canvas canvas{16, 16};
};

// SelectObject picks the slot from the kind of the handle, so the three selections do not disturb
// one another. The fresh context supplies the stock font, brush and pen as the first previous
// objects.
TEST_F(Objects, SelectObjectReturnsThePreviousObjectOfItsKind)
{
    HFONT font = CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"");
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(4, 5, 6));
    // ASSERT stops the test on a null handle; the comparisons below would otherwise fail for a
    // reason unrelated to selection.
    ASSERT_TRUE(font && brush && pen);

    EXPECT_EQ(SelectObject(canvas.dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(canvas.dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(canvas.dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_FONT), font);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), pen);

    // Selected objects cannot be deleted; once put back they can.
    EXPECT_FALSE(DeleteObject(font));
    // Putting the stock objects back frees the test's own objects for deletion. The return values
    // also show that the refused delete left the font selected.
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT)), font);
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(font)) << "a deleted handle is gone";
    // The brush was deleted above, so its old handle must be refused just as a handle that was
    // never valid would be.
    EXPECT_EQ(SelectObject(canvas.dc, brush), nullptr);
}

TEST_F(Objects, DestroyingAContextReleasesWhatItHadSelected)
{
    HBRUSH brush = CreateSolidBrush(0);
    {
        // The inner scope ends this canvas's lifetime before the last DeleteObject. While it lives
        // the brush counts as selected and cannot be deleted; no explicit deselection is needed
        // once it is gone.
        Canvas other(4, 4);
        SelectObject(other.dc, brush);
        EXPECT_FALSE(DeleteObject(brush));
    }
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(Objects, StockObjectsStayAlive)
{
    const int stock[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
        BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT, SYSTEM_FIXED_FONT};
    for (int index : stock) {
        HGDIOBJ object = GetStockObject(index);
        ASSERT_NE(object, nullptr) << index;
        EXPECT_EQ(GetStockObject(index), object) << "the same object every time";
        // DeleteObject reports success for a stock object and still leaves it usable, so the
        // return value alone proves nothing. The type query that follows shows the handle is live.
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_NE(GetObjectType(object), 0u) << "deleting a stock object does nothing";
    }
    EXPECT_EQ(HOLLOW_BRUSH, NULL_BRUSH);
}

// GetObjectW returns the number of bytes it stored. Comparing that with the structure size checks
// that the whole description was filled in before its fields are read.
TEST_F(Objects, GetObjectDescribesEachKind)
{
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    LOGBRUSH logBrush{};
    ASSERT_EQ(GetObjectW(brush, sizeof logBrush, &logBrush), int(sizeof logBrush));
    EXPECT_EQ(logBrush.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(logBrush.lbColor, RGB(10, 20, 30));

    HPEN pen = CreatePen(PS_DASH, 1, RGB(40, 50, 60));
    LOGPEN logPen{};
    ASSERT_EQ(GetObjectW(pen, sizeof logPen, &logPen), int(sizeof logPen));
    EXPECT_EQ(logPen.lopnStyle, UINT(PS_DASH));
    // lopnWidth is a POINT, and the pen's width is carried in x alone.
    EXPECT_EQ(logPen.lopnWidth.x, 1);
    EXPECT_EQ(logPen.lopnColor, RGB(40, 50, 60));

    // The fields set here are nonzero while logFont starts zeroed, so a value lost on the way
    // through the font object would show up as a mismatch.
    LOGFONTW wanted{};
    wanted.lfHeight = 17;
    wanted.lfWeight = FW_BOLD;
    wanted.lfStrikeOut = 1;
    HFONT font = CreateFontIndirectW(&wanted);
    LOGFONTW logFont{};
    // With a null buffer the call is a size query: it stores nothing and returns the bytes a
    // caller must provide.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), int(sizeof logFont));
    ASSERT_EQ(GetObjectW(font, sizeof logFont, &logFont), int(sizeof logFont));
    EXPECT_EQ(logFont.lfHeight, 17);
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(logFont.lfStrikeOut, 1);

    EXPECT_EQ(GetObjectType(brush), DWORD(OBJ_BRUSH));
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
    EXPECT_EQ(GetObjectType(canvas.dc), DWORD(OBJ_DC));
    DeleteObject(brush);
    DeleteObject(pen);
    DeleteObject(font);
}

TEST_F(Objects, ContextStateHasThePlatformDefaults)
{
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(canvas.dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(canvas.dc), OPAQUE);
    // The setters return the colour they replace, so the defaults appear once more here, and the
    // getters then confirm that the new values were stored.
    EXPECT_EQ(SetTextColor(canvas.dc, RGB(9, 9, 9)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(canvas.dc, RGB(8, 8, 8)), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(9, 9, 9));
    EXPECT_EQ(GetBkColor(canvas.dc), RGB(8, 8, 8));
}

// Calls with bad handles or missing pointers: each returns the platform's
// failure result (and must not crash).
struct RefusalCase {
    std::string name;
    // Returns true when the call failed in the expected way. The argument is the fixture's live
    // context; cases about a bad context ignore it and use madeUpDc.
    std::function<bool(HDC)> refused;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class Refusals : public ::testing::TestWithParam<RefusalCase> {
protected:
    nimbrel::test::TempDevice device;
    Canvas canvas{16, 16};
};

TEST_P(Refusals, FailWithoutCrashing)
{
    EXPECT_TRUE(GetParam().refused(canvas.dc));
}

// Plain integers cast to handles, not obtained from any create call. The functions under test have
// to recognise them as unknown without treating them as pointers to follow.
HDC const madeUpDc = reinterpret_cast<HDC>(std::uintptr_t(0x40000002));
HGDIOBJ const madeUpObject = reinterpret_cast<HGDIOBJ>(std::uintptr_t(0x1234));

// Returns a handle whose context is already gone. It was valid once, which tests something
// different from the made-up handles.
HDC DestroyedContext()
{
    // Static, so the surface outlives the call and is shared by the cases that use this helper.
    static Surface surface(4, 4);
    HDC dc = CreateDeviceContext(&surface, POINT{0, 0}, RECT{0, 0, 4, 4}, nullptr);
    DestroyDeviceContext(dc);
    return dc;
}

INSTANTIATE_TEST_SUITE_P(Gdi, Refusals,
    ::testing::Values(
        RefusalCase{"select_into_bad_dc",
            [](HDC) { return SelectObject(madeUpDc, GetStockObject(BLACK_PEN)) == nullptr; }},
        RefusalCase{"select_bad_object", [](HDC dc) { return SelectObject(dc, madeUpObject) == nullptr; }},
        RefusalCase{"select_a_context", [](HDC dc) { return SelectObject(dc, dc) == nullptr; }},
        RefusalCase{"select_an_icon",
            [](HDC dc) {
                // The icon is a real, live handle, so the refusal can only come from its kind. The
                // result is stored first so that the icon is destroyed whether or not the check
                // holds.
                const std::uint32_t pixel = 0xFF000000;
                HICON icon = CreateIconFromPixels(1, 1, &pixel);
                const bool refused = SelectObject(dc, icon) == nullptr;
                DestroyIcon(icon);
                return refused;
            }},
        RefusalCase{"delete_null", [](HDC) { return !DeleteObject(nullptr); }},
        RefusalCase{"delete_made_up", [](HDC) { return !DeleteObject(madeUpObject); }},
        RefusalCase{"delete_a_context", [](HDC dc) { return !DeleteObject(dc); }},
        RefusalCase{"get_object_bad", [](HDC) { return GetObjectW(madeUpObject, 4, nullptr) == 0; }},
        RefusalCase{"get_object_no_room",
            [](HDC) {
                // A real buffer with size 0 must give 0, unlike the null-buffer query above, which
                // returns the size needed.
                LOGBRUSH brush{};
                return GetObjectW(GetStockObject(BLACK_BRUSH), 0, &brush) == 0;
            }},
        RefusalCase{"metrics_bad_dc",
            [](HDC) {
                TEXTMETRICW tm{};
                return !GetTextMetricsW(madeUpDc, &tm);
            }},
        RefusalCase{"metrics_null", [](HDC dc) { return !GetTextMetricsW(dc, nullptr); }},
        RefusalCase{"extent_null_text",
            [](HDC dc) {
                SIZE size{};
                return !GetTextExtentPoint32W(dc, nullptr, 3, &size);
            }},
        RefusalCase{"extent_negative_count",
            [](HDC dc) {
                // Here -1 is an invalid count. Only DrawTextW in this table takes -1 to mean text
                // up to its terminator.
                SIZE size{};
                return !GetTextExtentPoint32W(dc, u"abc", -1, &size);
            }},
        RefusalCase{"extent_null_size", [](HDC dc) { return !GetTextExtentPoint32W(dc, u"abc", 3, nullptr); }},
        RefusalCase{"extent_ex_null_size",
            [](HDC dc) { return !GetTextExtentExPointW(dc, u"abc", 3, 0, nullptr, nullptr, nullptr); }},
        RefusalCase{"draw_text_bad_dc",
            [](HDC) {
                RECT r{0, 0, 10, 10};
                return DrawTextW(madeUpDc, u"x", -1, &r, 0) == 0;
            }},
        RefusalCase{"draw_text_null_text",
            [](HDC dc) {
                RECT r{0, 0, 10, 10};
                return DrawTextW(dc, nullptr, 4, &r, 0) == 0;
            }},
        RefusalCase{"draw_text_null_rect", [](HDC dc) { return DrawTextW(dc, u"x", -1, nullptr, 0) == 0; }},
        RefusalCase{"draw_text_bad_count",
            [](HDC dc) {
                // -1 is the one negative count with a meaning for DrawTextW; -5 must be refused
                // and not read as "up to the terminator".
                RECT r{0, 0, 10, 10};
                return DrawTextW(dc, u"x", -5, &r, 0) == 0;
            }},
        RefusalCase{"ext_text_out_null_text", [](HDC dc) { return !ExtTextOutW(dc, 0, 0, 0, nullptr, nullptr, 2, nullptr); }},
        RefusalCase{"text_out_negative_count", [](HDC dc) { return !TextOutW(dc, 0, 0, u"x", -1); }},
        RefusalCase{"fill_rect_bad_dc",
            [](HDC) {
                const RECT r{0, 0, 1, 1};
                return FillRect(madeUpDc, &r, GetSysColorBrush(COLOR_WINDOW)) == 0;
            }},
        RefusalCase{"fill_rect_null_rect",
            [](HDC dc) { return FillRect(dc, nullptr, GetSysColorBrush(COLOR_WINDOW)) == 0; }},
        RefusalCase{"fill_rect_bad_brush",
            [](HDC dc) {
                const RECT r{0, 0, 1, 1};
                return FillRect(dc, &r, reinterpret_cast<HBRUSH>(madeUpObject)) == 0;
            }},
        RefusalCase{"fill_rect_with_a_pen",
            [](HDC dc) {
                // The pen is a valid stock object, so this checks that FillRect looks at the kind
                // of the handle and not just at whether it exists.
                const RECT r{0, 0, 1, 1};
                return FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_PEN))) == 0;
            }},
        RefusalCase{"line_to_bad_dc", [](HDC) { return !LineTo(madeUpDc, 1, 1); }},
        RefusalCase{"rectangle_bad_dc", [](HDC) { return !Rectangle(madeUpDc, 0, 0, 1, 1); }},
        RefusalCase{"text_color_bad_dc", [](HDC) { return SetTextColor(madeUpDc, 0) == CLR_INVALID; }},
        RefusalCase{"bk_mode_unknown", [](HDC dc) { return SetBkMode(dc, 7) == 0 && GetBkMode(dc) == OPAQUE; }},
        RefusalCase{"device_caps_bad_dc", [](HDC) { return GetDeviceCaps(madeUpDc, LOGPIXELSY) == 0; }},
        RefusalCase{"clip_box_null", [](HDC dc) { return GetClipBox(dc, nullptr) == ERROR; }},
        RefusalCase{"font_from_null", [](HDC) { return CreateFontIndirectW(nullptr) == nullptr; }},
        RefusalCase{"pen_unknown_style", [](HDC) { return CreatePen(99, 1, 0) == nullptr; }},
        RefusalCase{"brush_hatched",
            [](HDC) {
                // The first member is the style. A brush of style 2 is expected to be refused, and
                // so is a missing description.
                const LOGBRUSH hatched{2, 0, 0};
                return CreateBrushIndirect(&hatched) == nullptr && CreateBrushIndirect(nullptr) == nullptr;
            }},
        RefusalCase{"stock_unknown", [](HDC) { return GetStockObject(99) == nullptr; }},
        RefusalCase{"destroyed_context",
            [](HDC) {
                // One destroyed context goes through four different calls. The && chain stops at
                // the first call that fails to refuse it, and the case then reports false.
                HDC dc = DestroyedContext();
                RECT r{0, 0, 4, 4};
                TEXTMETRICW tm{};
                return DrawTextW(dc, u"x", -1, &r, 0) == 0 && !GetTextMetricsW(dc, &tm) &&
                    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW)) == 0 &&
                    SelectObject(dc, GetStockObject(BLACK_PEN)) == nullptr;
            }},
        RefusalCase{"destroy_context_twice",
            [](HDC) {
                // The first three calls have no result to check, so getting past them without a
                // crash is the test. The returned comparison covers creating a context without a
                // surface.
                DestroyDeviceContext(DestroyedContext());
                DestroyDeviceContext(nullptr);
                SetDeviceContextClip(nullptr, RECT{});
                return CreateDeviceContext(nullptr, POINT{}, RECT{}, nullptr) == nullptr;
            }}),
    nimbrel::test::NameOfCase());

TEST(LastError, BadHandleIsReported)
{
    nimbrel::test::TempDevice device;
    // Clears the last error so that a code left by earlier calls cannot satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(DeleteObject(madeUpObject));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

}  // namespace
}  // namespace nimbrel::gdi::test
