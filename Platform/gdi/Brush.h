// A brush: a solid colour, or the hollow brush that paints nothing.
#pragma once

#include "gdi/GdiObject.h"
#include "wingdi.h"

namespace nimbrel::gdi {

class Brush : public GdiObject {
public:
    Brush(UINT style, COLORREF color) : style_(style == BS_NULL ? BS_NULL : BS_SOLID), color_(color & 0xFFFFFF) {}

    ObjectKind Kind() const override { return ObjectKind::Brush; }
    bool IsHollow() const { return style_ == BS_NULL; }
    UINT Style() const { return style_; }
    COLORREF Color() const { return color_; }

private:
    UINT style_;
    COLORREF color_;
};

}  // namespace nimbrel::gdi
