// The boundary of the drawing API: no exception crosses it. A failure sets
// the thread's last error and returns the function's failure value.
#pragma once

#include <memory>
#include <utility>

#include "gdi/DeviceContext.h"
#include "gdi/GdiObject.h"
#include "winbase.h"
#include "winerror.h"

#include "kernel/ApiGuard.h"

namespace nimbrel::gdi {

inline constexpr kernel::FailureCodes<DWORD> ApiErrors{
    ERROR_NOT_ENOUGH_MEMORY, ERROR_GEN_FAILURE, ERROR_GEN_FAILURE};

template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept
{
    return kernel::GuardedLastError(failure, ApiErrors, std::forward<Body>(body));
}

template <typename Result>
Result Fail(Result failure, DWORD error)
{
    SetLastError(error);
    return failure;
}

inline std::shared_ptr<DeviceContext> LookupContext(HDC dc)
{
    return LookupObjectAs<DeviceContext>(dc);
}

}  // namespace nimbrel::gdi
