// A logical font: the LOGFONTW it was made from, the metrics that the request
// gives, and the face that draws it. A negative lfHeight asks for a character
// height (the em), a positive one for a cell height (ascent + descent), 0 for
// the system font's height.
#pragma once

#include <memory>

#include "gdi/GdiObject.h"
#include "wingdi.h"

namespace nimbrel::gdi {

class FontFace;

struct FontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 0;     // rows below the baseline
    int underlineThickness = 1;
    int strikeOffset = 0;        // rows above the baseline
    int strikeThickness = 1;
};

class Font : public GdiObject {
public:
    // Null when no font file can be loaded. `defaultHeight` is used for an
    // lfHeight of 0.
    static std::shared_ptr<Font> Create(const LOGFONTW& logFont, int defaultHeight);

    ObjectKind Kind() const override { return ObjectKind::Font; }

    const LOGFONTW& LogFont() const { return logFont_; }
    const FontMetrics& Metrics() const { return metrics_; }
    FontFace& Face() const { return *face_; }

    // 400 for a font that asked for no particular weight.
    LONG Weight() const { return logFont_.lfWeight > 0 ? logFont_.lfWeight : FW_NORMAL; }
    bool IsBold() const { return Weight() >= FW_SEMIBOLD; }
    // The weight the face is drawn in: the files have a regular and a bold face.
    LONG DrawnWeight() const { return IsBold() ? FW_BOLD : FW_NORMAL; }
    bool IsFixedPitch() const { return fixedPitch_; }

    void GetTextMetrics(TEXTMETRICW& metrics) const;

private:
    Font(const LOGFONTW& logFont, const FontMetrics& metrics, std::shared_ptr<FontFace> face, bool fixedPitch);

    LOGFONTW logFont_;
    FontMetrics metrics_;
    std::shared_ptr<FontFace> face_;
    bool fixedPitch_;
};

}  // namespace nimbrel::gdi
