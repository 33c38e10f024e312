// What a thread does when it is about to block waiting for messages: the
// screen is composed when something changed, then the test hook runs. Then
// the thread is idle until something gives it work; automation waits for
// that moment before it sends the next key or reads the screen.
#pragma once

#include <chrono>
#include <cstdint>

#include "user/UserLock.h"

namespace nimbrel::user {

class ThreadQueue;

// Called with the lock held; releases it while the work runs.
void RunIdleWork(Lock& lock);

// The thread blocks now, with nothing left to do. Lock held.
void NoteWaiting(ThreadQueue& queue);

// How many times a thread of this process became idle so far. Lock not held.
std::uint64_t IdleCount();
// Waits until IdleCount() is past `seen`, or until `until`. Lock not held.
void WaitForIdleAfter(std::uint64_t seen, std::chrono::steady_clock::time_point until);
// Waits until the thread that takes the keys (that of the window in front)
// has taken every key and message given to it and waits for more; true at
// once when no thread takes keys any more (the windows are gone), false at
// `until`. Lock not held.
bool WaitForInputIdle(std::chrono::steady_clock::time_point until);

}  // namespace nimbrel::user
