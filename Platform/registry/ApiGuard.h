// The boundary of the registry's API functions: no exception crosses it. A
// failure of device.db becomes ERROR_REGISTRY_IO_FAILED, a failed allocation
// ERROR_OUTOFMEMORY.
#pragma once

#include <utility>

#include "windef.h"
#include "winerror.h"

#include "kernel/ApiGuard.h"

namespace nimbrel::registry {

inline constexpr kernel::FailureCodes<LONG> ApiErrors{
    ERROR_OUTOFMEMORY, ERROR_REGISTRY_IO_FAILED, ERROR_REGISTRY_IO_FAILED};

template <typename Body>
LONG Guarded(Body&& body) noexcept
{
    return kernel::GuardedCode(ApiErrors, std::forward<Body>(body));
}

}  // namespace nimbrel::registry
