// A pen: solid, dashed or dotted lines of a width in pixels, or the null pen
// that draws nothing.
#pragma once

#include "gdi/GdiObject.h"
#include "wingdi.h"

namespace nimbrel::gdi {

class Pen : public GdiObject {
public:
    Pen(UINT style, int width, COLORREF color) : style_(style), width_(width < 1 ? 1 : width), color_(color & 0xFFFFFF)
    {
    }

    ObjectKind Kind() const override { return ObjectKind::Pen; }
    bool IsNull() const { return style_ == PS_NULL; }
    UINT Style() const { return style_; }
    int Width() const { return width_; }
    COLORREF Color() const { return color_; }

    // Whether the pen paints the n-th pixel along a line: dashes and dots are
    // patterns of on and off pixels of a one-pixel pen; solid and wider pens
    // paint them all.
    bool PaintsStep(long long step) const
    {
        if (width_ > 1)
            return true;
        if (style_ == PS_DASH)
            return step % 9 < 6;
        if (style_ == PS_DOT)
            return step % 2 == 0;
        return true;
    }

private:
    UINT style_;
    int width_;
    COLORREF color_;
};

}  // namespace nimbrel::gdi
