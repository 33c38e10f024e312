// FIXME: temporary until the display area lands on main; it is removed then.
// Only the frame layout, from the configured screen size.
#include "display/Screen.h"

#include "device/Config.h"

namespace nimbrel::display {

const FrameLayout& Layout()
{
    static const FrameLayout layout = [] {
        const LONG width = static_cast<LONG>(device::GetConfigInt("screen.width"));
        const LONG height = static_cast<LONG>(device::GetConfigInt("screen.height"));
        constexpr LONG bar = 24;
        return FrameLayout{RECT{0, 0, width, height}, RECT{0, 0, width, bar}, RECT{0, bar, width, height - bar},
            RECT{0, height - bar, width, height}};
    }();
    return layout;
}

}  // namespace nimbrel::display
