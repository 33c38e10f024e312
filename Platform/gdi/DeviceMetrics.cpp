/*
 * Reads the screen's size and DPI from the device configuration on each call and scales the 96 DPI
 * sizes of the bars and the system font.
 */
#include "gdi/DeviceMetrics.h"

#include "device/Config.h"

namespace nimbrel::gdi {
namespace {

int ConfigOr(const char* key, int fallback)
{
    try {
        const long long value = device::GetConfigInt(key);
        // The upper bound also keeps the narrowing to int lossless.
        if (value <= 0 || value > 100000)
            return fallback;
        return static_cast<int>(value);
    } catch (...) {
        // An unreadable device leaves the drawing working with the stock screen.
        return fallback;
    }
}

}  // namespace

int ScreenDpi()
{
    return ConfigOr("screen.dpi", 96);
}

int ScreenWidth()
{
    return ConfigOr("screen.width", 240);
}

int ScreenHeight()
{
    return ConfigOr("screen.height", 320);
}

int CaptionBarHeight(int dpi)
{
    return ScaleForDpi(20, dpi);
}

int SoftKeyBarHeight(int dpi)
{
    return ScaleForDpi(26, dpi);
}

int SystemFontHeight(int dpi)
{
    // At 192 DPI: (192 * 12 + 48) / 96 = 24, returned as -24.
    return -ScaleForDpi(12, dpi);
}

}  // namespace nimbrel::gdi
