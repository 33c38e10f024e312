// The boundary of the resource functions: no exception crosses it. The
// resources are read from memory the module already holds, so whatever goes
// wrong inside is reported as a failed allocation.
#pragma once

#include <utility>

#include "winbase.h"

#include "kernel/ApiGuard.h"

namespace nimbrel::resources {

inline constexpr kernel::FailureCodes<DWORD> ApiErrors{
    ERROR_NOT_ENOUGH_MEMORY, ERROR_NOT_ENOUGH_MEMORY, ERROR_NOT_ENOUGH_MEMORY};

template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept
{
    return kernel::GuardedLastError(failure, ApiErrors, std::forward<Body>(body));
}

}  // namespace nimbrel::resources
