/*
 * Checks painting and composition by reading pixels back from the screen surface. Each window
 * fills itself with its class's background colour, draws its window text, and reports its messages
 * to the log handed over at creation. Tests change something, call Settle to run the waiting
 * paints and compose the screen, and then look at pixels, recorded texts or the log. Pixels are
 * only up to date after a compose, so a check placed before it would see the previous picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "windows.h"

#include "ScriptedWindow.h"
#include "display/Screen.h"
#include "support/TempDevice.h"
#include "user/Compositor.h"
#include "user/DrawnTexts.h"
#include "user/SoftKeys.h"

namespace nimbrel::test {
namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 160, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// A COLORREF holds red in its lowest byte, while the surface holds it above green and blue. Red is
// 0x0000FF as a COLORREF and becomes 0xFF0000.
std::uint32_t Pixel(COLORREF color)
{
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// Takes screen coordinates and does no range check. Rows follow one another, so (30, 150) is the
// entry 150 * width + 30.
std::uint32_t ScreenAt(int x, int y)
{
    const auto& screen = display::ScreenSurface();
    return screen.pixels[std::size_t(y) * screen.width + x];
}

// A class per background colour; its windows paint the text they are given
// (their window text) at (10, 10).
LPCWSTR PaintedClass(COLORREF color)
{
    // Captures nothing, which lets the unary plus below turn it into a plain function pointer. Its
    // state travels in the window's user data instead.
    static const auto procedure = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // Null until WM_NCCREATE has stored it, so that message and earlier ones are not logged.
        // It stays null for a window created without a log.
        auto* log = reinterpret_cast<MessageLog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (log)
            log->Add(LoggedMessage{hwnd, message, wParam, lParam});
        // Falls through to DefWindowProcW, whose TRUE lets the creation go on.
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
        if (message != WM_PAINT)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(hwnd, &paint);
        // WM_USER is only a marker in the log, never sent. It carries the right and bottom of the
        // paint area, which are known once BeginPaint has returned.
        if (log)
            log->Add(LoggedMessage{hwnd, WM_USER, 0, MAKELPARAM(paint.rcPaint.right, paint.rcPaint.bottom)});
        WCHAR text[64];
        const int length = GetWindowTextW(hwnd, text, 64);
        RECT where{10, 10, 90, 30};
        // A window without text draws none, so it also leaves no text record.
        if (length)
            DrawTextW(dc, text, length, &where, DT_SINGLELINE | DT_NOPREFIX);
        EndPaint(hwnd, &paint);
        return 0;
    };
    // Static, and map entries do not move, so the returned pointers stay valid for later calls.
    static std::map<COLORREF, std::u16string> names;
    // Adds an empty entry for a new colour before size() is read, so the first class is named
    // PaintedB, the next PaintedC.
    auto& name = names[color];
    if (name.empty()) {
        name = u"Painted" + std::u16string(1, char16_t(u'A' + names.size()));
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = +procedure;
        windowClass.hbrBackground = CreateSolidBrush(color);
        windowClass.lpszClassName = name.c_str();
        RegisterClassW(&windowClass);
    }
    return name.c_str();
}

class PaintTest : public ::testing::Test {
protected:
    // The window procedure writes to log_ through a raw pointer, so the windows must go while log_
    // still exists.
    void TearDown() override { DestroyThreadWindows(); }

    // Turns edges into a size: RECT{20, 40, 140, 160} gives 120 by 120 at (20, 40). For a child
    // the position is relative to its parent.
    HWND Make(COLORREF color, LPCWSTR text, RECT rect, DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr)
    {
        return CreateWindowExW(0, PaintedClass(color), text, style, rect.left, rect.top, rect.right - rect.left,
            rect.bottom - rect.top, parent, nullptr, nullptr, &log_);
    }

    // Handles everything waiting, painting included, then composes.
    static void Settle()
    {
        MSG message;
        // WM_PAINT keeps coming while a window has an invalid area. The loop ends because
        // BeginPaint marks that area as painted.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        // A failure here leaves only this function; the calling test goes on.
        ASSERT_TRUE(user::ComposeScreen());
    }

    TempDevice device_;
    MessageLog log_;
};

TEST_F(PaintTest, WindowsAreComposedByZOrderAndRecordTheirTexts)
{
    const HWND lower = Make(Red, u"Lower", RECT{20, 40, 140, 160});
    // Made later, so it lies on top. The windows share x 80 to 140 and y 100 to 160, which holds
    // the probe (100, 150).
    const HWND upper = Make(Green, u"Upper", RECT{80, 100, 200, 220});
    Settle();
    EXPECT_EQ(ScreenAt(30, 150), Pixel(Red));
    EXPECT_EQ(ScreenAt(190, 210), Pixel(Green));
    EXPECT_EQ(ScreenAt(100, 150), Pixel(Green));  // where they overlap
    EXPECT_EQ(ScreenAt(220, 60), Pixel(GetSysColor(COLOR_WINDOW)));

    const auto texts = user::DrawnTexts(lower);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"Lower");
    // Relative to the window: on the screen the text starts at x = 30.
    EXPECT_EQ(texts[0].rect.left, 10);

    // The lower window painting again does not show through the upper one.
    InvalidateRect(lower, nullptr, TRUE);
    Settle();
    EXPECT_EQ(ScreenAt(100, 150), Pixel(Green));
    EXPECT_EQ(user::DrawnTexts(lower).size(), 1u);  // replaced, not added

    // A hidden window is not drawn.
    ShowWindow(upper, SW_HIDE);
    Settle();
    EXPECT_EQ(ScreenAt(100, 150), Pixel(Red));
    EXPECT_EQ(ScreenAt(190, 210), Pixel(GetSysColor(COLOR_WINDOW)));
}

TEST_F(PaintTest, ChildrenAreClippedByTheirParentAndPaintAfterIt)
{
    const HWND parent = Make(Red, nullptr, RECT{0, 40, 100, 140});
    // Placed at (50, 90) on the screen, since the parent starts at (0, 40). The parent ends at
    // (100, 140), so only a 50 by 50 corner of the child shows.
    const HWND child = Make(Blue, nullptr, RECT{50, 50, 250, 250}, WS_CHILD | WS_VISIBLE, parent);
    Settle();
    EXPECT_EQ(ScreenAt(60, 100), Pixel(Blue));
    EXPECT_EQ(ScreenAt(20, 60), Pixel(Red));
    EXPECT_EQ(ScreenAt(120, 100), Pixel(GetSysColor(COLOR_WINDOW)));  // outside the parent
    EXPECT_EQ(ScreenAt(60, 150), Pixel(GetSysColor(COLOR_WINDOW)));

    log_.Clear();
    InvalidateRect(parent, nullptr, TRUE);
    Settle();
    // Only the parent was invalidated. The child has to paint again, and after it, or the parent's
    // fresh background would cover it.
    EXPECT_EQ(log_.Of({WM_PAINT}), (std::vector<std::pair<HWND, UINT>>{{parent, WM_PAINT}, {child, WM_PAINT}}));
    EXPECT_EQ(ScreenAt(60, 100), Pixel(Blue));
}

TEST_F(PaintTest, TheBackgroundIsErasedFirstWhenAskedAndTheAreaIsWhatWasInvalidated)
{
    const HWND window = Make(Red, nullptr, RECT{0, 40, 100, 140});
    Settle();
    log_.Clear();
    const RECT part{0, 0, 30, 20};
    // FALSE asks for no erasing, so the log must hold no WM_ERASEBKGND.
    InvalidateRect(window, &part, FALSE);
    Settle();
    EXPECT_EQ(log_.Of({WM_ERASEBKGND, WM_PAINT, WM_USER}),
        (std::vector<std::pair<HWND, UINT>>{{window, WM_PAINT}, {window, WM_USER}}));
    const auto entries = log_.Entries();
    const auto painted = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.message == WM_USER; });
    ASSERT_NE(painted, entries.end());
    EXPECT_EQ(painted->lParam, MAKELPARAM(30, 20));

    log_.Clear();
    InvalidateRect(window, &part, TRUE);
    Settle();
    // WM_PAINT is logged first because the erase message is sent from inside BeginPaint. The
    // background is still filled before the procedure draws.
    EXPECT_EQ(log_.Of({WM_ERASEBKGND, WM_PAINT}),
        (std::vector<std::pair<HWND, UINT>>{{window, WM_PAINT}, {window, WM_ERASEBKGND}}));
}

TEST_F(PaintTest, NothingIsPaintedWhileRedrawIsOff)
{
    const HWND window = Make(Red, u"Text", RECT{0, 40, 100, 140});
    Settle();
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    log_.Clear();
    InvalidateRect(window, nullptr, TRUE);
    Settle();
    EXPECT_TRUE(log_.Of({WM_PAINT}).empty());
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    Settle();
    // No further InvalidateRect was made: turning redraw on again is enough to bring one paint.
    EXPECT_EQ(log_.Of({WM_PAINT}).size(), 1u);
}

TEST_F(PaintTest, TheFrameShowsTheWindowInFrontAndTheWaitCursor)
{
    const auto& layout = display::Layout();
    // Copies a screen rectangle row by row, so that two states can be compared as a whole without
    // knowing how the frame is drawn.
    auto bar = [](const RECT& r) {
        std::vector<std::uint32_t> pixels;
        for (LONG y = r.top; y < r.bottom; ++y) {
            for (LONG x = r.left; x < r.right; ++x)
                pixels.push_back(ScreenAt(x, y));
        }
        return pixels;
    };
    const HWND first = Make(Red, u"First", RECT{0, 40, 100, 140});
    // Covers the first window exactly, so what the frame shows depends on which one is in front.
    const HWND second = Make(Green, u"Second window", RECT{0, 40, 100, 140});
    Settle();
    const auto secondCaption = bar(layout.caption);
    SetForegroundWindow(first);
    Settle();
    EXPECT_NE(bar(layout.caption), secondCaption);
    EXPECT_EQ(GetForegroundWindow(), first);

    // Taken while the front window has no soft keys; it is the reference for both comparisons
    // below.
    const auto noKeys = bar(layout.softKeys);
    ASSERT_TRUE(user::SetSoftKeys(first, display::SoftKey{u"Menu", true}, display::SoftKey{u"Done", true}));
    Settle();
    EXPECT_NE(bar(layout.softKeys), noKeys);
    EXPECT_EQ(user::GetSoftKeys(first)->right.label, u"Done");
    // Soft keys are refused for a child window. This one is made without a log, so its messages
    // are not recorded.
    EXPECT_FALSE(user::SetSoftKeys(CreateWindowExW(0, PaintedClass(Red), nullptr, WS_CHILD, 0, 0, 1, 1, first,
                                       nullptr, nullptr, nullptr),
        display::SoftKey{}, display::SoftKey{}));
    SetForegroundWindow(second);
    Settle();
    // The labels belong to the first window and leave the bar when another comes to the front.
    EXPECT_EQ(bar(layout.softKeys), noKeys);

    const auto plain = bar(layout.client);
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    SetCursor(nullptr);  // the cursor is the process's: start without one
    EXPECT_EQ(SetCursor(wait), nullptr);
    EXPECT_EQ(GetCursor(), wait);
    Settle();
    EXPECT_NE(bar(layout.client), plain);
    // SetCursor returns the cursor it replaces. The arrow is not drawn, so the client area must
    // match the picture taken before the wait cursor.
    EXPECT_EQ(SetCursor(LoadCursorW(nullptr, IDC_ARROW)), wait);
    Settle();
    EXPECT_EQ(bar(layout.client), plain);
    SetCursor(nullptr);
    // Null alone could also mean that no cursor was set before, so the error code is what shows
    // the refusal.
    EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(0x1234)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_CURSOR_HANDLE));
}

TEST_F(PaintTest, DeviceContextsOfWindowsAndTheScreen)
{
    const HWND window = Make(Red, nullptr, RECT{10, 40, 110, 140});
    Settle();
    const HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right - box.left, 100);
    RECT square{0, 0, 10, 10};
    // A system colour index plus one may stand in for a brush handle.
    FillRect(dc, &square, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    // The first call gave the context back, so a second release finds nothing to release.
    EXPECT_EQ(ReleaseDC(window, dc), 0);
    // Composes without handling messages: the square was drawn straight into the window, and no
    // paint is needed to show it.
    ASSERT_TRUE(user::ComposeScreen());
    // The window starts at (10, 40), so this is its point (2, 2), inside the 10 by 10 square.
    EXPECT_EQ(ScreenAt(12, 42), Pixel(GetSysColor(COLOR_HIGHLIGHT)));

    const HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x1234)), nullptr);
}

}  // namespace
}  // namespace nimbrel::test
