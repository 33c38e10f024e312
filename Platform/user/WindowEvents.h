// Changes that other parts of the user area act on later: the picture on
// the screen (windows shown, hidden, moved, restacked, activated, painted)
// is composed again when a thread goes idle.
#pragma once

#include "user/UserLock.h"

namespace nimbrel::user {

void WindowsChanged(Lock& lock);
// True once after every change.
bool TakeWindowsChanged(Lock& lock);

}  // namespace nimbrel::user
