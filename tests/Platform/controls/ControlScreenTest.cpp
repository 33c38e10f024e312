// A full-screen dialog holding the two controls as the program uses them: a
// date-time picker over an owner-drawn two-line list with icons and
// separator lines, composed on the device screen at 96 and 192 DPI and
// written as a PNG (into $NIMBREL_SCREENSHOT_DIR when it is set, to look at).
#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "windows.h"
#include "commctrl.h"

#include "ListHost.h"
#include "ListViewTestIds.h"
#include "device/Config.h"
#include "display/Screen.h"
#include "gdi/Surface.h"
#include "support/TempDevice.h"
#include "user/Compositor.h"
#include "user/Keyboard.h"
#include "user/SoftKeys.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

struct ScreenCase {
    // Part of the test's name and of the PNG's file name, so it must be unique and keep to
    // letters, digits and underscores.
    std::string name;
    int dpi;
    int width;
    int height;
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

struct Row {
    const char16_t* title;
    const char16_t* detail;
    COLORREF color;
    char16_t letter;
};

const Row rows[] = {
    {u"Family", u"4 members", RGB(58, 123, 213), u'F'},
    {u"Football team", u"11 members", RGB(46, 158, 91), u'T'},
    {u"Book club", u"1 member", RGB(230, 126, 34), u'B'},
    {u"Work", u"No members yet", RGB(142, 68, 173), u'W'},
    {u"Neighbours of the house across the street", u"2 members", RGB(192, 57, 43), u'N'},
    {u"Choir", u"23 members", RGB(22, 160, 133), u'C'},
};

// A COLORREF keeps red in its lowest byte, a screen pixel keeps blue there, so the two cannot be
// compared directly. RGB(58, 123, 213) becomes 0x3A7BD5.
std::uint32_t PixelOf(COLORREF color)
{
    return (std::uint32_t(GetRValue(color)) << 16) | (std::uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

// A round icon in the row's colour with its white initial, smooth edged.
HICON RoundIcon(int size, COLORREF color, char16_t letter)
{
    // The letter is drawn in white on a black surface of its own, whose pixels then serve as a
    // mask: the brighter a pixel, the more of it the letter covers.
    gdi::Surface glyph(size, size, 0);
    HDC dc = gdi::CreateDeviceContext(&glyph, POINT{0, 0}, RECT{0, 0, size, size}, nullptr);
    // A negative height sets the size of the characters without the internal leading; a 32 pixel
    // icon gets -19.
    HFONT font = CreateFontW(-size * 6 / 10, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT all{0, 0, size, size};
    DrawTextW(dc, &letter, 1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // A font must not be deleted while it is selected into a device context.
    SelectObject(dc, previous);
    DeleteObject(font);
    gdi::DestroyDeviceContext(dc);

    // Pixels the loop skips stay 0, fully transparent, which leaves the corners outside the circle
    // clear.
    std::vector<std::uint32_t> pixels(std::size_t(size) * size, 0);
    const double radius = size / 2.0 - 0.5;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - size / 2.0;
            const double dy = y + 0.5 - size / 2.0;
            // The share of the pixel inside the circle, falling from 1 to 0 over one pixel at the
            // rim. With size 32 the radius is 15.5; pixel (0, 16) has its centre about 15.51 away,
            // so it gets about 0.49 and an alpha of 125.
            const double inside = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
            if (inside <= 0)
                continue;
            const double white = (glyph.pixels[std::size_t(y) * size + x] & 0xFF) / 255.0;
            // Moves a channel towards 255 by the letter's coverage: 58 at half coverage becomes
            // 156.
            const auto mix = [&](int channel) { return int(channel + (255 - channel) * white); };
            const std::uint32_t alpha = std::uint32_t(inside * 255);
            // The colour is stored at full strength beside the alpha, not multiplied by it.
            pixels[std::size_t(y) * size + x] = (alpha << 24) | (std::uint32_t(mix(GetRValue(color))) << 16) |
                (std::uint32_t(mix(GetGValue(color))) << 8) | std::uint32_t(mix(GetBValue(color)));
        }
    }
    return gdi::CreateIconFromPixels(size, size, pixels.data());
}

// The dialog: fonts, icons and the drawing of the program's two-line list.
class ScreenDialog {
public:
    // Adding 48 before dividing by 96 rounds to the nearest pixel: the separator is 1 pixel thick
    // at 96 DPI and 2 at 192.
    explicit ScreenDialog(int dpi) : dpi_(dpi), line_((dpi + 48) / 96)
    {
        // The two minus signs cancel, so the height is positive and means the whole cell, not the
        // characters alone: 17 pixels at 96 DPI and 34 at 192. The normal font comes to 16 and 32.
        bold_ = CreateFontW(-(dpi * -13) / 72, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
        normal_ = CreateFontW(-(dpi * -12) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
        pen_ = CreatePen(PS_SOLID, line_, GetSysColor(COLOR_BTNFACE));
        // Read before the icons are made, since they are drawn at exactly this size; the image
        // list and the row layout use it too.
        iconSize_ = GetSystemMetrics(SM_CXICON);
        for (const auto& row : rows)
            icons_.push_back(RoundIcon(iconSize_, row.color, row.letter));
    }
    ~ScreenDialog()
    {
        // The picker and the list only borrow these objects, so the ScreenDialog has to outlive
        // the window. It does, because the test runs the dialog modally within the object's scope.
        DeleteObject(bold_);
        DeleteObject(normal_);
        DeleteObject(pen_);
        for (HICON icon : icons_)
            DestroyIcon(icon);
    }

    // Converts a length at 96 DPI to the device's pixels, rounded to the nearest: Scaled(7) is 7
    // at 96 DPI and 14 at 192.
    int Scaled(int pixels) const { return (dpi_ * pixels + 48) / 96; }

    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG)
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        auto* self = reinterpret_cast<ScreenDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        // Messages that arrive before WM_INITDIALOG has stored the pointer get the default
        // handling.
        if (!self)
            return FALSE;
        switch (message) {
        case WM_INITDIALOG:
            return self->OnInitDialog(dialog);
        case WM_MEASUREITEM:
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = UINT(self->ItemHeight(dialog));
            return TRUE;
        case WM_DRAWITEM:
            self->DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_PAINT:
            self->PaintLabel(dialog);
            return TRUE;
        default:
            (void)wParam;
            return FALSE;
        }
    }

    // Null until WM_INITDIALOG; the idle hook waits for it before it touches the window.
    HWND dialog = nullptr;

private:
    BOOL OnInitDialog(HWND window)
    {
        dialog = window;
        const RECT client = display::Layout().client;
        MoveWindow(window, client.left, client.top, client.right - client.left, client.bottom - client.top, FALSE);
        user::SetSoftKeys(window, display::SoftKey{u"Done"}, display::SoftKey{u"Menu"});
        RECT area{};
        GetClientRect(window, &area);

        HWND picker = GetDlgItem(window, IDC_PICKER);
        SendMessageW(picker, WM_SETFONT, reinterpret_cast<WPARAM>(normal_), FALSE);
        MoveWindow(picker, Scaled(7), Scaled(24), area.right - 2 * Scaled(7), Scaled(26), FALSE);
        DateTime_SetFormat(picker, u"M/d/yyyy h:mm tt");
        // The third value is the day of the week (2, a Tuesday) and the fourth the day of the
        // month, 22.
        SYSTEMTIME when{2026, 12, 2, 22, 8, 0, 0, 0};
        DateTime_SetSystemtime(picker, GDT_VALID, &when);

        HWND list = GetDlgItem(window, IDC_LIST);
        ListView_SetExtendedListViewStyleEx(list, 0x60, 0x60);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT;
        ListView_InsertColumn(list, 0, &column);
        // The image list stays empty: it gives the list view the icon size to lay out its rows by,
        // while DrawItem paints the icons from icons_.
        HIMAGELIST images = ImageList_Create(iconSize_, iconSize_, ILC_COLOR32 | ILC_MASK, 0, 0);
        ListView_SetImageList(list, images, LVSIL_SMALL);
        // The picker ends at 24 + 26 = 50, which leaves a gap of 8 above the list, both before
        // scaling.
        const int top = Scaled(58);
        MoveWindow(list, 0, top, area.right, area.bottom - top, FALSE);
        ListView_SetColumnWidth(list, 0, area.right);
        for (int i = 0; i < int(std::size(rows)); ++i) {
            LVITEMW item{};
            item.mask = LVIF_PARAM | LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<LPWSTR>(rows[i].title);
            // Comes back as itemData in DrawItem, where it indexes both rows and icons_, so the
            // two must keep the same order.
            item.lParam = i;
            ListView_InsertItem(list, &item);
        }
        // Row 1 is the one whose highlight the test looks for.
        ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SetFocus(picker);
        // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
        return FALSE;
    }

    int ItemHeight(HWND window) const
    {
        HDC dc = GetDC(window);
        TEXTMETRICW bold{};
        TEXTMETRICW normal{};
        HGDIOBJ previous = SelectObject(dc, bold_);
        GetTextMetricsW(dc, &bold);
        SelectObject(dc, normal_);
        GetTextMetricsW(dc, &normal);
        SelectObject(dc, previous);
        ReleaseDC(window, dc);
        // Must leave room for everything DrawItem places: both lines of text, the separator and
        // the padding. Padding and separator take 5 + 12 + 1 = 18 pixels at 96 DPI.
        return Scaled(5) + bold.tmHeight + bold.tmExternalLeading + normal.tmHeight + normal.tmExternalLeading +
            line_ + Scaled(12);
    }

    void PaintLabel(HWND window) const
    {
        PAINTSTRUCT paint{};
        // BeginPaint also validates the window; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &paint);
        HGDIOBJ previous = SelectObject(dc, bold_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT label{Scaled(7), Scaled(4), Scaled(230), Scaled(22)};
        DrawTextW(dc, u"Send at", -1, &label, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
        SelectObject(dc, previous);
        EndPaint(window, &paint);
    }

    // The program's two-line row: icon, bold title, normal detail line and
    // the separator, in the highlight colours when selected.
    void DrawItem(const DRAWITEMSTRUCT& item) const
    {
        const int m = Scaled(5);
        RECT icon{};
        RECT bounds{};
        RECT label{};
        ListView_GetItemRect(item.hwndItem, item.itemID, &icon, LVIR_ICON);
        ListView_GetItemRect(item.hwndItem, item.itemID, &bounds, LVIR_BOUNDS);
        ListView_GetItemRect(item.hwndItem, item.itemID, &label, LVIR_LABEL);
        const bool selected = item.itemState & ODS_SELECTED;
        HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SetBkMode(item.hDC, TRANSPARENT);
        // Keeps the fill off the strip at the bottom where the separator goes.
        bounds.bottom -= line_;
        FillRect(item.hDC, &bounds, brush);
        const int h = bounds.bottom - bounds.top;
        const int left = label.left + m;
        const Row& row = rows[item.itemData];
        HGDIOBJ previous = SelectObject(item.hDC, bold_);
        // The title sits at the bottom of the upper half and the detail at the top of the lower
        // half, so the two lines meet in the middle whatever the row's height.
        RECT first{left, label.top, label.right - m, label.top + h / 2};
        DrawTextW(item.hDC, row.title, -1, &first, DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS | DT_NOPREFIX);
        SelectObject(item.hDC, normal_);
        RECT second{left, label.bottom - h / 2, label.right - m, label.bottom};
        DrawTextW(item.hDC, row.detail, -1, &second, DT_SINGLELINE | DT_TOP | DT_END_ELLIPSIS | DT_NOPREFIX);
        // Centred in the filled height: with 50 pixels and an icon of 32 it starts 9 below the
        // top.
        DrawIconEx(item.hDC, icon.left + m, icon.top + (h - iconSize_) / 2, icons_[item.itemData], 0, 0, 0, nullptr,
            DI_NORMAL);
        SelectObject(item.hDC, pen_);
        MoveToEx(item.hDC, 0, item.rcItem.bottom - line_, nullptr);
        LineTo(item.hDC, bounds.right, item.rcItem.bottom - line_);
        SelectObject(item.hDC, previous);
        DeleteObject(brush);
    }

    int dpi_;
    int line_;
    int iconSize_ = 32;
    HFONT bold_ = nullptr;
    HFONT normal_ = nullptr;
    HPEN pen_ = nullptr;
    std::vector<HICON> icons_;
};

class ControlScreen : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override
    {
        // The settings have to be in place before the test body builds its ScreenDialog, whose
        // fonts, icons and layout depend on them.
        device::SetConfig("screen.dpi", std::to_string(GetParam().dpi));
        device::SetConfig("screen.width", std::to_string(GetParam().width));
        device::SetConfig("screen.height", std::to_string(GetParam().height));
        device::SetConfig("locale", "en-US");
        RegisterControlClasses();
    }
    // The hook refers to local variables of the test body, so it must not stay installed after the
    // test.
    void TearDown() override { user::test::SetIdleHook(nullptr); }

    TempDevice device;
};

TEST_P(ControlScreen, ShowsThePickerOverTheTwoLineList)
{
    ScreenDialog screen(GetParam().dpi);
    const std::filesystem::path file = [&] {
        const char* folder = std::getenv("NIMBREL_SCREENSHOT_DIR");
        const auto name = "controls-" + GetParam().name + ".png";
        if (!folder)
            return device.Path() / name;
        std::filesystem::create_directories(folder);
        return std::filesystem::path(folder) / name;
    }();
    int step = 0;
    bool written = false;
    std::uint32_t selectedRow = 0;
    std::uint32_t focusedField = 0;
    user::test::SetIdleHook([&] {
        if (!screen.dialog || !IsWindowVisible(screen.dialog))
            return;
        // The first idle call only presses keys and returns, so that the dialog's loop can handle
        // them before a later call takes the picture. Four moves lead from the month over day,
        // year and hour to the minutes.
        if (step++ == 0) {
            // Into the picker's fields: the minutes, ready to step.
            for (int i = 0; i < 4; ++i)
                user::PressKey(VK_RIGHT);
            return;
        }
        // When this returns false, nothing is written and the next idle call tries again.
        if (!user::ComposeScreen())
            return;
        written = display::WritePng(file);
        const auto& surface = display::ScreenSurface();
        // Reads a screen pixel at a client position of a window. There is no bounds check, so the
        // point must lie on the screen.
        const auto at = [&](HWND window, int x, int y) {
            POINT point{x, y};
            ClientToScreen(window, &point);
            return surface.pixels[std::size_t(point.y) * surface.width + point.x];
        };
        HWND list = GetDlgItem(screen.dialog, IDC_LIST);
        RECT row{};
        ListView_GetItemRect(list, 1, &row, LVIR_BOUNDS);
        // Near the right end and just under the top edge, away from the icon and the short title,
        // so that the row's background is read.
        selectedRow = at(list, row.right - screen.Scaled(20), row.top + 2);
        HWND picker = GetDlgItem(screen.dialog, IDC_PICKER);
        RECT field{};
        GetClientRect(picker, &field);
        focusedField = 0;
        // Where the focused field lies depends on the font, so the whole middle line is searched
        // for the highlight.
        for (int x = 0; x < field.right; ++x) {
            if (at(picker, x, field.bottom / 2) == PixelOf(GetSysColor(COLOR_HIGHLIGHT)))
                focusedField = PixelOf(GetSysColor(COLOR_HIGHLIGHT));
        }
        // Ends the modal loop; without it DialogBoxParamW below would not return.
        EndDialog(screen.dialog, IDOK);
    });
    ASSERT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_SCREEN), nullptr, ScreenDialog::Procedure,
                  reinterpret_cast<LPARAM>(&screen)),
        IDOK);
    EXPECT_TRUE(written);
    EXPECT_EQ(selectedRow, PixelOf(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(focusedField, PixelOf(GetSysColor(COLOR_HIGHLIGHT)));
}

// Both screens have the same size in inches, so the second shows the same layout at twice the
// pixels.
INSTANTIATE_TEST_SUITE_P(Dpi, ControlScreen,
    ::testing::Values(ScreenCase{"96dpi", 96, 240, 320}, ScreenCase{"192dpi", 192, 480, 640}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace nimbrel::test
