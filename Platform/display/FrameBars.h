// The two bars of the Smartphone frame, painted onto the framebuffer: the
// caption bar with the active window's title and the phone's status, and
// the soft-key bar with the two soft-key labels.
#pragma once

#include <string>
#include <vector>

#include "display/Screen.h"

namespace nimbrel::display {

// `now` is the device's local time for the clock at the caption's right.
void PaintCaption(
    gdi::Surface& surface, const FrameLayout& layout, int dpi, const std::u16string& title, const SYSTEMTIME& now);
// `drawn`, when given, receives the texts the bar shows.
void PaintSoftKeys(gdi::Surface& surface, const FrameLayout& layout, int dpi, const SoftKey& left, const SoftKey& right,
    std::vector<gdi::DrawnText>* drawn = nullptr);

}  // namespace nimbrel::display
