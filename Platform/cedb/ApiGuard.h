// The boundary of the database functions: no exception of the internals
// crosses it, and libsodium is ready before any of them runs.
#pragma once

#include <sodium.h>

#include "winbase.h"

#include "kernel/ApiGuard.h"

namespace nimbrel::cedb {

inline constexpr kernel::FailureCodes<DWORD> ApiErrors{
    ERROR_NOT_ENOUGH_MEMORY, ERROR_GEN_FAILURE, ERROR_INTERNAL_ERROR};

// Sets the last error and returns the failure result, for guard clauses.
template <typename Result>
Result Fail(DWORD error, Result failure)
{
    SetLastError(error);
    return failure;
}

// Runs the body of an API function once libsodium is ready; an exception
// becomes the failure result with the matching last error.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) noexcept
{
    return kernel::GuardedLastError(failure, ApiErrors, [&]() -> Result {
        static const bool ready = sodium_init() >= 0;
        if (!ready)
            return Fail(ERROR_GEN_FAILURE, failure);
        return body();
    });
}

}  // namespace nimbrel::cedb
