// The boundary of the notification area's API functions: no exception
// crosses it. A failed allocation becomes E_OUTOFMEMORY, a failure of
// device.db E_FAIL.
#pragma once

#include <utility>

#include "windef.h"

#include "kernel/ApiGuard.h"

namespace nimbrel::notify {

template <typename Body>
HRESULT GuardedResult(Body&& body) noexcept
{
    return kernel::GuardedCode(kernel::ComFailures, std::forward<Body>(body));
}

}  // namespace nimbrel::notify
