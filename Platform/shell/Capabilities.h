// The capability query of the shell library (ordinal 366): which features the
// device's shell has, as bits of the device configuration's
// shell.capabilities.
#pragma once

#include "windows.h"

namespace nimbrel::shell {

// 1 when the device has every bit of the mask, 0 when it lacks one (or the
// mask names none, or the configuration cannot be read).
DWORD QueryCapabilities(DWORD mask);

}  // namespace nimbrel::shell
