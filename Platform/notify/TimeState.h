// The state value of the device's local time, HKLM "System\State\DateTime"
// "Time": a REG_BINARY FILETIME of 8 bytes counting the device's local time
// (the "local FILETIME" of the kernel's time functions). The device's services
// write it at every new minute and when the clock is set; window
// notifications on it tell the programs that the time moved.
#pragma once

#include <cstdint>

#include "windef.h"

namespace nimbrel::notify {

// Writes the value for the given device time; the registry's error code.
LONG WriteTimeState(std::int64_t utcMicros);

}  // namespace nimbrel::notify
