// A surface with a device context on it and the texts the context drew, for
// the drawing suites. The context's clip and origin can be chosen.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gdi/Surface.h"
#include "windows.h"

namespace nimbrel::gdi::test {

inline constexpr std::uint32_t background = 0x00FFFFFF;

class Recorder : public TextRecorder {
public:
    void Record(const DrawnText& text) override { texts.push_back(text); }
    std::vector<DrawnText> texts;
};

class Canvas {
public:
    Canvas(int width, int height) : Canvas(width, height, RECT{0, 0, width, height}, POINT{0, 0}) {}
    Canvas(int width, int height, RECT clip, POINT origin)
        : surface(width, height, background), dc(CreateDeviceContext(&surface, origin, clip, &recorder))
    {
    }
    ~Canvas() { DestroyDeviceContext(dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::uint32_t Pixel(int x, int y) const { return surface.pixels[std::size_t(y) * surface.width + x]; }

    // The smallest rectangle around the pixels that are no longer the background.
    RECT Changed() const
    {
        RECT box{surface.width, surface.height, 0, 0};
        for (int y = 0; y < surface.height; ++y) {
            for (int x = 0; x < surface.width; ++x) {
                if (Pixel(x, y) == background)
                    continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
        return box.right == 0 ? RECT{0, 0, 0, 0} : box;
    }

    Surface surface;
    Recorder recorder;
    HDC dc;
};

// A font selected into a context for a scope and deleted after it.
class ScopedFont {
public:
    ScopedFont(HDC dc, LONG height, LONG weight = FW_NORMAL, bool strikeOut = false) : dc_(dc)
    {
        LOGFONTW logFont{};
        logFont.lfHeight = height;
        logFont.lfWeight = weight;
        logFont.lfStrikeOut = strikeOut ? 1 : 0;
        font_ = CreateFontIndirectW(&logFont);
        previous_ = SelectObject(dc_, font_);
    }
    ~ScopedFont()
    {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
    }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    HFONT Get() const { return font_; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

inline LONG TextWidth(HDC dc, const char16_t* text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text, int(std::char_traits<char16_t>::length(text)), &size);
    return size.cx;
}

}  // namespace nimbrel::gdi::test

// RECT lives in the global namespace; its comparison and printing must too.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
