// The texts each window drew at its last paint, for automation (`ui tree`'s
// "drawn") and for tests: in the window's client coordinates, in the order
// they were drawn.
#pragma once

#include <vector>

#include "winuser.h"

#include "gdi/Surface.h"

namespace nimbrel::user {

std::vector<gdi::DrawnText> DrawnTexts(HWND hwnd);

}  // namespace nimbrel::user
