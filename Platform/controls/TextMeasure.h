// Measuring text in a font without a window: a device context of its own on
// a one-pixel surface, so a control can size itself before it is shown.
#pragma once

#include <string>

#include "winbase.h"
#include "wingdi.h"
#include "winnls.h"
#include "winuser.h"

#include "gdi/Surface.h"

namespace nimbrel::controls {

class TextMeasure {
public:
    // The font may be null: the system font.
    explicit TextMeasure(HFONT font);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // Cell height plus the external leading.
    int LineHeight() const;
    int Width(const std::u16string& text) const;

private:
    gdi::Surface surface_{1, 1};
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace nimbrel::controls
