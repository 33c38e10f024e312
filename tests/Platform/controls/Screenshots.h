// The screen in the control tests: kept as a PNG file for a person to look
// at, and read back for the colours the controls drew.
#pragma once

#include <string>

#include "windows.h"

namespace nimbrel::test {

// Composes the screen and writes it to $NIMBREL_SCREENSHOT_DIR/<name>.png
// when that is set.
void KeepScreenshot(const std::string& name);

// The pixels of a window's area on the composed screen whose colour is near
// `color`.
int PixelsNear(HWND window, COLORREF color, int tolerance = 40);

// Makes the device's screen one of `dpi` (96 or 192) with the pixels to
// match: 240 x 320 at 96 DPI, twice each at 192.
void UseScreenOf(int dpi);

}  // namespace nimbrel::test
