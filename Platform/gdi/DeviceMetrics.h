// The screen's size and resolution from the device configuration, and the
// sizes of the frame and of the system font that follow from them. Sizes of
// the platform are given for 96 DPI and scaled as (DPI * n + 48) / 96.
#pragma once

namespace nimbrel::gdi {

// screen.dpi, screen.width and screen.height; the stock values (96, 240x320)
// when the device configuration cannot be read.
int ScreenDpi();
int ScreenWidth();
int ScreenHeight();

inline int ScaleForDpi(int pixelsAt96, int dpi)
{
    return (dpi * pixelsAt96 + 48) / 96;
}

inline int ScaleToScreen(int pixelsAt96)
{
    return ScaleForDpi(pixelsAt96, ScreenDpi());
}

// The frame's bars: the caption bar at the top, the soft-key bar at the bottom.
int CaptionBarHeight(int dpi);
int SoftKeyBarHeight(int dpi);

// The LOGFONT height of the system font: a character height (negative).
int SystemFontHeight(int dpi);

}  // namespace nimbrel::gdi
