#include "controls/ControlState.h"

namespace nimbrel::controls {

bool DescribeControl(HWND control, ControlDescription& description)
{
    description = ControlDescription{};
    if (!IsWindow(control))
        return false;
    return SendMessageW(control, kDescribeMessage, 0, reinterpret_cast<LPARAM>(&description)) == TRUE;
}

}  // namespace nimbrel::controls
