// Critical sections: a recursive host mutex kept in the structure's storage,
// with the owner and the recursion count beside it as the device keeps them.
#include "winbase.h"

#include <pthread.h>

namespace {

static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::LockStorage));
static_assert(alignof(pthread_mutex_t) <= alignof(ULONG_PTR));

pthread_mutex_t* LockOf(LPCRITICAL_SECTION criticalSection)
{
    return reinterpret_cast<pthread_mutex_t*>(criticalSection->LockStorage);
}

void TakeOwnership(LPCRITICAL_SECTION criticalSection)
{
    criticalSection->OwnerThread = GetCurrentThreadId();
    ++criticalSection->RecursionCount;
}

}  // namespace

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    if (!criticalSection)
        return;
    criticalSection->OwnerThread = 0;
    criticalSection->RecursionCount = 0;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(LockOf(criticalSection), &attributes);
    pthread_mutexattr_destroy(&attributes);
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    if (criticalSection)
        pthread_mutex_destroy(LockOf(criticalSection));
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    if (criticalSection && pthread_mutex_lock(LockOf(criticalSection)) == 0)
        TakeOwnership(criticalSection);
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    if (!criticalSection || pthread_mutex_trylock(LockOf(criticalSection)) != 0)
        return FALSE;
    TakeOwnership(criticalSection);
    return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION criticalSection)
{
    if (!criticalSection)
        return;
    // A recursive mutex refuses an unlock by a thread that does not hold it
    // (EPERM), so a stray Leave cannot release another thread's section.
    // The owner fields are changed while the lock is still held.
    if (pthread_mutex_trylock(LockOf(criticalSection)) != 0)
        return;
    const bool held = criticalSection->RecursionCount > 0 && criticalSection->OwnerThread == GetCurrentThreadId();
    pthread_mutex_unlock(LockOf(criticalSection));
    if (!held)
        return;
    if (--criticalSection->RecursionCount == 0)
        criticalSection->OwnerThread = 0;
    pthread_mutex_unlock(LockOf(criticalSection));
}
