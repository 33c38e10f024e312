// The screen's scale, process-wide: sizes given for a 96 DPI screen become
// (DPI x n + 48) / 96 pixels on this one, each direction by its own DPI.
#pragma once

#include "windows.h"

class ScreenScale {
public:
    // Computes LineScale, which reads the vertical DPI.
    ScreenScale();
    ScreenScale(const ScreenScale&) = delete;
    ScreenScale& operator=(const ScreenScale&) = delete;

    // The screen's DPI, read from its device context at the first call and
    // kept for the rest of the run.
    int HorizontalDpi();
    int VerticalDpi();

    // n pixels at 96 DPI, in this screen's pixels.
    int Horizontal(int pixels);
    int Vertical(int pixels);

    // The width of the thin lines between list items: 1 at 96 DPI, 2 at 192.
    int LineScale() const { return lineScale_; }

private:
    int horizontalDpi_ = 0;
    int verticalDpi_ = 0;
    int lineScale_ = 1;
};

// The process's screen scale values; constructed after the main window
// object (AppGlobals.cpp).
extern ScreenScale Screen;
