// Changes that other parts of the user area act on: the picture on the
// screen (windows shown, hidden, moved, restacked, activated, painted) is
// composed again when a thread goes idle, and this process's list of
// top-level windows in run/ is brought up to date at once.
#pragma once

#include "user/UserLock.h"

namespace nimbrel::user {

void WindowsChanged(Lock& lock);
// True once after every change.
bool TakeWindowsChanged(Lock& lock);

}  // namespace nimbrel::user
