// Cursors: the device has no pointer, so the only cursor that shows is the
// wait cursor, drawn in the middle of the screen while it is set.
#pragma once

#include "winuser.h"

#include "user/UserLock.h"

namespace nimbrel::user {

bool WaitCursorShown(Lock& lock);
// The wait cursor's icon (for drawing it).
HICON WaitCursorIcon(Lock& lock);

}  // namespace nimbrel::user
