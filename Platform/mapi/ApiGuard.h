// The boundary of the messaging API: no exception crosses it. A failure of
// device.db becomes MAPI_E_DISK_ERROR, a failed allocation
// MAPI_E_NOT_ENOUGH_MEMORY.
#pragma once

#include <utility>

#include "mapicode.h"

#include "kernel/ApiGuard.h"

namespace nimbrel::mapi {

inline constexpr kernel::FailureCodes<HRESULT> ApiErrors{
    MAPI_E_NOT_ENOUGH_MEMORY, MAPI_E_DISK_ERROR, MAPI_E_DISK_ERROR};

template <typename Body>
HRESULT Guarded(Body&& body) noexcept
{
    return kernel::GuardedCode(ApiErrors, std::forward<Body>(body));
}

}  // namespace nimbrel::mapi
