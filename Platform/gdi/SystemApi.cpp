// The system colours and the system metrics.
#include "gdi/ApiGuard.h"
#include "gdi/DeviceMetrics.h"
#include "gdi/StockObjects.h"
#include "nimbrel/winuser_draw.h"

using namespace nimbrel::gdi;

// An index without a colour gives 0, which is also the COLORREF of black, and no error is set
// here. A caller that has to tell the two apart can ask GetSysColorBrush, which fails for an index
// without a brush.
DWORD WINAPI GetSysColor(int index)
{
    const auto color = SystemColor(index);
    return color ? *color : 0;
}

HBRUSH WINAPI GetSysColorBrush(int index)
{
    return Guarded<HBRUSH>(nullptr, [&]() -> HBRUSH {
        const auto brush = SystemColorBrush(index);
        if (!brush)
            return Fail<HBRUSH>(nullptr, ERROR_INVALID_PARAMETER);
        return static_cast<HBRUSH>(brush->Handle());
    });
}

int WINAPI GetSystemMetrics(int index)
{
    return Guarded<int>(0, [&]() -> int {
        const int dpi = ScreenDpi();
        // The literal sizes below are pixels at 96 dpi and have to go through this. The two bar
        // heights take the dpi themselves, and the screen's own size is returned as it is.
        auto scaled = [dpi](int pixelsAt96) { return ScaleForDpi(pixelsAt96, dpi); };
        switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXVIRTUALSCREEN:
            return ScreenWidth();
        case SM_CYSCREEN:
        case SM_CYVIRTUALSCREEN:
            return ScreenHeight();
        // The bars take room from the height only, which is why SM_CXFULLSCREEN above is the plain
        // screen width.
        case SM_CYFULLSCREEN:
            // The client area between the caption bar and the soft-key bar.
            return ScreenHeight() - CaptionBarHeight(dpi) - SoftKeyBarHeight(dpi);
        // There is one monitor, so the virtual screen is that screen: same size, origin at (0, 0).
        case SM_XVIRTUALSCREEN:
        case SM_YVIRTUALSCREEN:
            return 0;
        case SM_CMONITORS:
            return 1;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return scaled(8);
        case SM_CYCAPTION:
            return CaptionBarHeight(dpi);
        case SM_CYMENU:
            return SoftKeyBarHeight(dpi);
        case SM_CXBORDER:
        case SM_CYBORDER:
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
        case SM_CXFRAME:
        case SM_CYFRAME:
            return scaled(1);
        case SM_CXEDGE:
        case SM_CYEDGE:
            return scaled(2);
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return scaled(32);
        case SM_CXSMICON:
        case SM_CYSMICON:
            return scaled(16);
        case SM_CXICONSPACING:
        case SM_CYICONSPACING:
            return scaled(64);
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return scaled(4);
        case SM_MOUSEPRESENT:
        case SM_DEBUG:
        case SM_SWAPBUTTON:
            return 0;
        default:
            // 0 is also a real answer, as for SM_MOUSEPRESENT, so only the error code marks an
            // unknown index.
            return Fail(0, ERROR_INVALID_PARAMETER);
        }
    });
}
