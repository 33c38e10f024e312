// Critical sections: a recursive host mutex on the heap, with the owner and
// the recursion count kept in the structure as the device does.
#include "winbase.h"

#include <mutex>
#include <new>

namespace {

std::recursive_mutex* LockOf(LPCRITICAL_SECTION criticalSection)
{
    return criticalSection ? static_cast<std::recursive_mutex*>(criticalSection->LockObject) : nullptr;
}

}  // namespace

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    if (!criticalSection)
        return;
    criticalSection->LockObject = new (std::nothrow) std::recursive_mutex;
    criticalSection->OwnerThread = 0;
    criticalSection->RecursionCount = 0;
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    delete LockOf(criticalSection);
    if (criticalSection)
        criticalSection->LockObject = nullptr;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    auto* lock = LockOf(criticalSection);
    if (!lock)
        return;
    lock->lock();
    __atomic_store_n(&criticalSection->OwnerThread, GetCurrentThreadId(), __ATOMIC_RELAXED);
    ++criticalSection->RecursionCount;
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    auto* lock = LockOf(criticalSection);
    if (!lock || !lock->try_lock())
        return FALSE;
    __atomic_store_n(&criticalSection->OwnerThread, GetCurrentThreadId(), __ATOMIC_RELAXED);
    ++criticalSection->RecursionCount;
    return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    auto* lock = LockOf(criticalSection);
    // Leaving a section the thread does not hold would corrupt the lock. The
    // owner is read without the lock: only the owner itself writes our id.
    if (!lock || __atomic_load_n(&criticalSection->OwnerThread, __ATOMIC_RELAXED) != GetCurrentThreadId())
        return;
    if (--criticalSection->RecursionCount == 0)
        __atomic_store_n(&criticalSection->OwnerThread, DWORD(0), __ATOMIC_RELAXED);
    lock->unlock();
}
