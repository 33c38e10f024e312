// The framework on a 192 DPI screen: sizes given for 96 DPI double, so
// separator lines are 2 pixels wide, the text margin of a row is 10 pixels
// and the margin of controls stretched across is 14.
//
// The program reads the screen's scale once, while its static objects are
// made; this test program therefore starts on a device of its own at 192 DPI
// before they are, and every test's device has that resolution too.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "ListTestWindow.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/ScreenScale.h"
#include "device/Config.h"
#include "support/TempDevice.h"
#include "user/DrawnTexts.h"

namespace nimbrel::test {
namespace {

constexpr const char* HighDpi = "192";

// Made after the scratch device of every test program and before the
// program's static objects.
class HighDpiStartDevice {
public:
    HighDpiStartDevice()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-192dpi-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        setenv("NIMBREL_DEVICE", path_.c_str(), 1);
        device::SetConfig("screen.dpi", HighDpi);
    }
    ~HighDpiStartDevice()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    HighDpiStartDevice(const HighDpiStartDevice&) = delete;
    HighDpiStartDevice& operator=(const HighDpiStartDevice&) = delete;

private:
    std::filesystem::path path_;
};

__attribute__((init_priority(102))) HighDpiStartDevice highDpiStartDevice;

COLORREF PixelOf(HWND window, int x, int y)
{
    const HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

class HighDpiTest : public ::testing::Test {
protected:
    void SetUp() override { device::SetConfig("screen.dpi", HighDpi); }

    TempDevice device_;
};

TEST_F(HighDpiTest, ScaleValuesDouble)
{
    EXPECT_EQ(Screen.VerticalDpi(), 192);
    EXPECT_EQ(Screen.HorizontalDpi(), 192);
    EXPECT_EQ(Screen.LineScale(), 2);
    EXPECT_EQ(Screen.Horizontal(5), 10);
    EXPECT_EQ(Screen.Vertical(7), 14);
}

TEST_F(HighDpiTest, SeparatorsAreTwoPixelsAndTextsStartTenPixelsIn)
{
    ListTestWindow window(ListOptions{.noImageList = true});
    ASSERT_EQ(window.created, S_OK);
    const HWND list = window.list.ListWindow;
    window.list.Add({u"Family", u"3 members"});
    window.list.Add({u"Friends", u"5 members"});
    Settle();

    RECT row{};
    ASSERT_TRUE(ListView_GetItemRect(list, 0, &row, LVIR_BOUNDS));
    for (const int x : {0, 100, static_cast<int>(row.right) - 1}) {
        EXPECT_EQ(PixelOf(list, x, row.bottom - 1), GetSysColor(COLOR_BTNFACE)) << x;
        EXPECT_EQ(PixelOf(list, x, row.bottom - 2), GetSysColor(COLOR_BTNFACE)) << x;
        EXPECT_EQ(PixelOf(list, x, row.bottom - 3), GetSysColor(COLOR_WINDOW)) << x;
    }
    std::optional<gdi::DrawnText> first;
    for (const auto& text : user::DrawnTexts(list)) {
        if (text.text == u"Family")
            first = text;
    }
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rect.left, 10);
}

TEST_F(HighDpiTest, ControlsStretchedAcrossKeepFourteenPixelsAtEachSide)
{
    const HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 40, 480, 400, nullptr, nullptr,
        nullptr, nullptr);
    const HWND field = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 8, 30, 100, 26, parent,
        reinterpret_cast<HMENU>(INT_PTR(651)), nullptr, nullptr);
    StretchAcross(parent, {651});
    RECT rect{};
    GetWindowRect(field, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 14);
    EXPECT_EQ(rect.right, 480 - 14);
    EXPECT_EQ(rect.top, 30);
    EXPECT_EQ(rect.bottom, 56);
    DestroyWindow(parent);
}

}  // namespace
}  // namespace nimbrel::test
