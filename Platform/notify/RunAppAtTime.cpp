// CeRunAppAtTime: the timed start of a program, stored with its time in UTC
// so that a later change of the device's time zone does not move it.
#include "notify.h"

#include "winbase.h"

#include "kernel/ApiGuard.h"
#include "kernel/TimeZone.h"
#include "notify/WakeUps.h"

BOOL WINAPI CeRunAppAtTime(LPCWSTR application, const SYSTEMTIME* localTime)
{
    if (!application || !*application) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The wake-ups are kept in the registry, so a failure there is the registry's.
    constexpr nimbrel::kernel::FailureCodes<DWORD> errors{
        ERROR_OUTOFMEMORY, ERROR_REGISTRY_IO_FAILED, ERROR_REGISTRY_IO_FAILED};
    return nimbrel::kernel::GuardedLastError<BOOL>(FALSE, errors, [&]() -> BOOL {
        if (!localTime) {
            nimbrel::notify::RemoveWakeUp(application);
            return TRUE;
        }
        std::int64_t utcMicros = 0;
        if (!nimbrel::kernel::LocalSystemTimeToUtc(*localTime, utcMicros)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        nimbrel::notify::SetWakeUp(application, utcMicros);
        return TRUE;
    });
}
