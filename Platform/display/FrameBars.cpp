/*
 * Paints the caption and soft-key bars straight onto the framebuffer, each through a device
 * context limited to its own bar. A paint starts with the gradient over the whole bar, which
 * covers what the last paint left, and then adds lines and text. In the caption, room is handed
 * out from the right: the signal bars return their left edge, the clock ends before it and returns
 * its own, and the title gets what remains. The soft-key paint also reports the texts it draws to
 * the caller's vector.
 */
#include "display/FrameBars.h"

#include <algorithm>
#include <string>

#include "device/Config.h"
#include "gdi/DeviceMetrics.h"
#include "windows.h"

namespace nimbrel::display {
namespace {

// Colours of the bars, as COLORREF.
constexpr COLORREF softKeyTop = RGB(70, 78, 94);
constexpr COLORREF softKeyBottom = RGB(30, 34, 44);
constexpr COLORREF softKeyEdge = RGB(104, 114, 134);
constexpr COLORREF softKeyDivider = RGB(92, 100, 116);
constexpr COLORREF softKeyText = RGB(255, 255, 255);
constexpr COLORREF softKeyDisabled = RGB(128, 136, 150);

// Keeps the texts a bar's paint draws.
class BarTexts : public gdi::TextRecorder {
public:
    explicit BarTexts(std::vector<gdi::DrawnText>* texts) : texts_(texts) {}
    void Record(const gdi::DrawnText& text) override
    {
        // Without a vector the texts are dropped, so the paint can pass a recorder either way.
        if (texts_)
            texts_->push_back(text);
    }

private:
    std::vector<gdi::DrawnText>* texts_;
};

// A device context on the framebuffer limited to one bar; gone at scope end.
class BarContext {
public:
    // The origin stays that of the framebuffer, so callers draw in screen coordinates, not
    // relative to `bar`.
    BarContext(gdi::Surface& surface, const RECT& bar, gdi::TextRecorder* recorder = nullptr)
        : dc_(gdi::CreateDeviceContext(&surface, POINT{0, 0}, bar, recorder))
    {
    }
    ~BarContext() { gdi::DestroyDeviceContext(dc_); }
    BarContext(const BarContext&) = delete;
    BarContext& operator=(const BarContext&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// A font made for one paint of a bar and deleted after it.
class BarFont {
public:
    // A negative `height` asks for a character height rather than a cell height, which is why the
    // callers negate the scaled size.
    BarFont(int height, int weight)
        : font_(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, u"DejaVu Sans"))
    {
    }
    ~BarFont()
    {
        if (font_)
            DeleteObject(font_);
    }
    BarFont(const BarFont&) = delete;
    BarFont& operator=(const BarFont&) = delete;
    HFONT Get() const { return font_; }

private:
    HFONT font_;
};

// Blends each 8-bit channel by itself and puts it back at its own shift. `step` must lie in
// 0..steps to keep a channel within 0..255. From 70 to 30 at step 10 of 25 gives 70 + (-40 * 10 /
// 25) = 54. The max() keeps a one-row area, where steps is 0, from dividing by zero; it gets
// `from`.
COLORREF Mix(COLORREF from, COLORREF to, int step, int steps)
{
    auto channel = [&](int shift) {
        const int a = int((from >> shift) & 0xFF);
        const int b = int((to >> shift) & 0xFF);
        return COLORREF(a + (b - a) * step / std::max(1, steps)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Fills a rectangle row by row from one colour to another.
void FillGradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom)
{
    const int rows = area.bottom - area.top;
    for (int row = 0; row < rows; ++row) {
        // Dividing by rows - 1 makes the last row exactly `bottom`. The brush is deleted within
        // the loop so that a paint does not pile up one GDI object per row.
        HBRUSH brush = CreateSolidBrush(Mix(top, bottom, row, rows - 1));
        const RECT line{area.left, area.top + row, area.right, area.top + row + 1};
        FillRect(dc, &line, brush);
        DeleteObject(brush);
    }
}

void FillSolid(HDC dc, const RECT& area, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// The signal bars at the right of the caption: four rising bars, filled
// when the device has a cellular line, outlined when it has none.
int PaintSignal(HDC dc, const RECT& bar, int dpi)
{
    bool hasLine = true;
    try {
        // An empty setting means no line. A setting that cannot be read counts the same, so the
        // caption is still painted.
        hasLine = !device::GetConfig("phone.line").empty();
    } catch (...) {
        hasLine = false;
    }
    const int barWidth = gdi::ScaleForDpi(3, dpi);
    const int gap = gdi::ScaleForDpi(1, dpi);
    const int bottom = bar.bottom - gdi::ScaleForDpi(5, dpi);
    const int right = bar.right - gdi::ScaleForDpi(5, dpi);
    // Room for four bars and the three gaps between them: with a bar ending at x = 240 and
    // unscaled sizes, 235 - 12 - 3 = 220.
    const int left = right - 4 * barWidth - 3 * gap;
    const COLORREF color = GetSysColor(COLOR_CAPTIONTEXT);
    HBRUSH brush = CreateSolidBrush(color);
    for (int i = 0; i < 4; ++i) {
        const int x = left + i * (barWidth + gap);
        // The shapes share their bottom edge and rise by 3, 5, 7 and 9 units before scaling.
        const RECT shape{x, bottom - gdi::ScaleForDpi(3 + 2 * i, dpi), x + barWidth, bottom};
        if (hasLine)
            FillRect(dc, &shape, brush);
        else
            FrameRect(dc, &shape, brush);
    }
    DeleteObject(brush);
    return left;
}

// The time in the user's format without seconds, right-aligned before the
// signal bars; returns where it starts.
int PaintClock(HDC dc, const RECT& bar, int dpi, int right, const SYSTEMTIME& now)
{
    WCHAR text[32] = {};
    // With no time text the clock takes no room, and the title may run on to `right`.
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &now, nullptr, text, 32) <= 0)
        return right;
    BarFont font(-gdi::ScaleForDpi(11, dpi), FW_NORMAL);
    // The font must be selected before measuring, since the measured width decides where the title
    // has to stop.
    HGDIOBJ previous = SelectObject(dc, font.Get());
    SIZE size{};
    GetTextExtentPoint32W(dc, text, int(std::char_traits<char16_t>::length(text)), &size);
    RECT area{right - size.cx, bar.top, right, bar.bottom};
    DrawTextW(dc, text, -1, &area, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Puts the old font back before `font` goes out of scope: a GDI object must not be deleted
    // while selected into a context.
    SelectObject(dc, previous);
    return area.left;
}

// DT_HIDEPREFIX takes the '&' as a mnemonic mark, while the caption's DT_NOPREFIX draws it as an
// ordinary character. A label too long for its half ends in an ellipsis.
void PaintLabel(HDC dc, const SoftKey& key, RECT area, UINT alignment)
{
    SetTextColor(dc, key.enabled ? softKeyText : softKeyDisabled);
    DrawTextW(dc, key.label.c_str(), int(key.label.size()), &area,
        alignment | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_HIDEPREFIX);
}

}  // namespace

void PaintCaption(
    gdi::Surface& surface, const FrameLayout& layout, int dpi, const std::u16string& title, const SYSTEMTIME& now)
{
    const RECT& bar = layout.caption;
    if (bar.bottom <= bar.top)
        return;
    BarContext context(surface, bar);
    HDC dc = context.Get();
    FillGradient(dc, bar, GetSysColor(COLOR_GRADIENTACTIVECAPTION), GetSysColor(COLOR_ACTIVECAPTION));
    FillSolid(dc, RECT{bar.left, bar.bottom - gdi::ScaleForDpi(1, dpi), bar.right, bar.bottom}, RGB(12, 32, 72));
    // Mode and colour are set before PaintClock, which draws with whatever the context holds;
    // transparent text lets the gradient show through.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    const int signalLeft = PaintSignal(dc, bar, dpi);
    const int statusLeft = PaintClock(dc, bar, dpi, signalLeft - gdi::ScaleForDpi(5, dpi), now);

    BarFont font(-gdi::ScaleForDpi(12, dpi), FW_BOLD);
    HGDIOBJ previous = SelectObject(dc, font.Get());
    // With signal bars starting at 220 and a time 30 pixels wide, the clock spans 185 to 215 and
    // the title must end at 179, all at unscaled sizes.
    RECT text{bar.left + gdi::ScaleForDpi(5, dpi), bar.top, statusLeft - gdi::ScaleForDpi(6, dpi), bar.bottom};
    DrawTextW(dc, title.c_str(), int(title.size()), &text,
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, previous);
}

void PaintSoftKeys(gdi::Surface& surface, const FrameLayout& layout, int dpi, const SoftKey& left, const SoftKey& right,
    std::vector<gdi::DrawnText>* drawn)
{
    // Cleared before the height check, so a bar that is not painted leaves no texts from an
    // earlier paint.
    if (drawn)
        drawn->clear();
    const RECT& bar = layout.softKeys;
    if (bar.bottom <= bar.top)
        return;
    // Declared before the context so that it outlives the device context that was given its
    // address.
    BarTexts texts(drawn);
    BarContext context(surface, bar, &texts);
    HDC dc = context.Get();
    FillGradient(dc, bar, softKeyTop, softKeyBottom);
    FillSolid(dc, RECT{bar.left, bar.top, bar.right, bar.top + gdi::ScaleForDpi(1, dpi)}, softKeyEdge);
    // On a bar from 0 to 240 the divider stands at 120, the left label gets 7 to 115 and the right
    // one 125 to 233, at unscaled sizes.
    const int middle = (bar.left + bar.right) / 2;
    const int inset = gdi::ScaleForDpi(5, dpi);
    FillSolid(dc, RECT{middle, bar.top + inset, middle + gdi::ScaleForDpi(1, dpi), bar.bottom - inset}, softKeyDivider);

    BarFont font(-gdi::ScaleForDpi(12, dpi), FW_BOLD);
    HGDIOBJ previous = SelectObject(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    const int margin = gdi::ScaleForDpi(7, dpi);
    const int gap = gdi::ScaleForDpi(5, dpi);
    // Left before right: the recorder appends in drawing order, and readers of `drawn` rely on it.
    PaintLabel(dc, left, RECT{bar.left + margin, bar.top, middle - gap, bar.bottom}, DT_LEFT);
    PaintLabel(dc, right, RECT{middle + gap, bar.top, bar.right - margin, bar.bottom}, DT_RIGHT);
    SelectObject(dc, previous);
}

}  // namespace nimbrel::display
