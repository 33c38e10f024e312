// The signal state of waitable kernel objects. One process-wide lock guards
// the state of every waitable object, so a wait on several objects sees them
// all at one instant and a wait for all of them takes their signals together.
#pragma once

#include <cstddef>
#include <mutex>
#include <span>

#include "windef.h"

namespace nimbrel::kernel {

class KernelObject;

// Holds the signal lock. Change a waitable object's state while holding it,
// then call SignalsChanged().
std::unique_lock<std::mutex> LockSignals();

// Wakes every waiting thread so that it looks at the signal states again.
void SignalsChanged();

constexpr std::size_t WaitTimedOut = static_cast<std::size_t>(-1);

// Waits until one of the objects (waitAll false) or all of them at once
// (waitAll true) are signalled, and consumes their signals. Returns the index
// of the lowest signalled object (0 when all were awaited), or WaitTimedOut
// after timeoutMs milliseconds (INFINITE: never). The objects must be waitable.
std::size_t WaitForObjects(std::span<KernelObject* const> objects, bool waitAll, DWORD timeoutMs);

}  // namespace nimbrel::kernel
