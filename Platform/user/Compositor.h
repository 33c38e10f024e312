// Composing the screen: the visible top-level windows from the bottom of
// the z-order up onto the client area of the screen, the wait cursor while
// it is set, the caption with the title of the window in front and the
// soft-key bar with its labels; then the screen is presented. A thread
// composes when it goes idle after something changed.
#pragma once

#include "user/UserLock.h"

namespace nimbrel::user {

// Composes at once (automation before a screenshot, tests). Lock not held.
// False when a window was being drawn on: composed at the next idle moment.
bool ComposeScreen();

// Idle work: composes when something changed. Lock held.
void ComposeIfChanged(Lock& lock);

}  // namespace nimbrel::user
