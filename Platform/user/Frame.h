// Where windows live on the screen: the client area of the device's frame
// (the screen less the caption and soft-key bars).
#pragma once

#include "windef.h"

namespace nimbrel::user {

// In screen coordinates; what CW_USEDEFAULT gives a top-level window.
RECT FrameClientArea();

}  // namespace nimbrel::user
