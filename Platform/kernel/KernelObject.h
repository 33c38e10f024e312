// Kernel handles: every HANDLE the kernel hands out (files, threads, events,
// locks, database volumes) is a number in one process-wide table, so a stale
// or made-up handle is refused with ERROR_INVALID_HANDLE instead of being
// dereferenced.
#pragma once

#include <memory>

#include "windef.h"

namespace nimbrel::kernel {

class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Objects that WaitForSingleObject can wait on (threads, processes,
    // events) override Waitable and IsSignalled. Wait returns true when the
    // object became signalled within the time (INFINITE waits without end);
    // a successful wait takes the signal of an object that resets itself.
    virtual bool Waitable() const { return false; }
    virtual bool Wait(DWORD timeoutMs);

    // The signal state. Both are called with the signal lock (Signals.h)
    // held; a waitable object changes its state only under that lock.
    virtual bool IsSignalled() const { return false; }
    // A wait was satisfied by this object: an auto-reset event resets here.
    virtual void Consume() {}
};

// Enters an object in the table and returns its new handle.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null for a handle that is not in the table.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

template <typename T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

// Removes a handle from the table; false when it was not there. The object
// lives on while other holders (a running thread, a pending wait) keep it.
bool RemoveHandle(HANDLE handle);

}  // namespace nimbrel::kernel
