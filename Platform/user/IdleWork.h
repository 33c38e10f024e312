// What a thread does when it is about to block waiting for messages: the
// screen is composed when something changed, then the test hook runs.
#pragma once

#include "user/UserLock.h"

namespace nimbrel::user {

// Called with the lock held; releases it while the work runs.
void RunIdleWork(Lock& lock);

}  // namespace nimbrel::user
