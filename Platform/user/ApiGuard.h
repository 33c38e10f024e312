// Keeps exceptions inside the platform: an API function runs its body here
// and a failure (memory, device.db) becomes the function's failure result.
#pragma once

#include <utility>

#include "winbase.h"

#include "kernel/ApiGuard.h"

namespace nimbrel::user {

inline constexpr kernel::FailureCodes<DWORD> ApiErrors{
    ERROR_NOT_ENOUGH_MEMORY, ERROR_GEN_FAILURE, ERROR_INTERNAL_ERROR};

template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept
{
    return kernel::GuardedLastError(failure, ApiErrors, std::forward<Body>(body));
}

// For the functions that return nothing: every failure is an internal error.
template <typename Body>
void GuardedVoid(Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
        SetLastError(ERROR_INTERNAL_ERROR);
    }
}

}  // namespace nimbrel::user
