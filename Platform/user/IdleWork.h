// What a thread does when it is about to block waiting for messages: the
// test hook, and the work that waits for a quiet moment.
#pragma once

#include "user/UserLock.h"

namespace nimbrel::user {

// Called with the lock held; releases it while the work runs.
void RunIdleWork(Lock& lock);

}  // namespace nimbrel::user
