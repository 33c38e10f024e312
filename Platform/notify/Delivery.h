// Delivering a notification whose condition a change met.
#pragma once

#include "notify/Registration.h"

namespace nimbrel::notify {

// A window notification posts its message to its window. An application
// notification posts to the window found by class and title or, when there
// is none, starts the program and posts once the program's window exists.
// Failures are not reported: the change that fired has been made whatever
// the delivery does.
void Deliver(const Firing& firing);

}  // namespace nimbrel::notify
