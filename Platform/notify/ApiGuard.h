// The boundary of the notification area's API functions: no exception
// crosses it. A failed allocation becomes E_OUTOFMEMORY, a failure of
// device.db E_FAIL.
#pragma once

#include <new>

#include "windef.h"
#include "winerror.h"

namespace nimbrel::notify {

template <typename Body>
HRESULT GuardedResult(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace nimbrel::notify
