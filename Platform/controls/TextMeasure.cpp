/*
 * Keeps the font selected in a private device context for the object's lifetime; a measurement
 * that fails gives 0.
 */
#include "controls/TextMeasure.h"

namespace nimbrel::controls {

TextMeasure::TextMeasure(HFONT font) : dc_(gdi::CreateDeviceContext(&surface_, POINT{0, 0}, RECT{0, 0, 1, 1}, nullptr))
{
    if (dc_ && font)
        previous_ = SelectObject(dc_, font);
}

TextMeasure::~TextMeasure()
{
    if (!dc_)
        return;
    // The previous font goes back first, so the caller's font is no longer selected anywhere here
    // and its owner may delete it.
    if (previous_)
        SelectObject(dc_, previous_);
    gdi::DestroyDeviceContext(dc_);
}

int TextMeasure::LineHeight() const
{
    TEXTMETRICW metrics{};
    if (!dc_ || !GetTextMetricsW(dc_, &metrics))
        return 0;
    return metrics.tmHeight + metrics.tmExternalLeading;
}

int TextMeasure::Width(const std::u16string& text) const
{
    SIZE size{};
    if (!dc_ || !GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size))
        return 0;
    return size.cx;
}

}  // namespace nimbrel::controls
