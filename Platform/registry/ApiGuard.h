// The boundary of the registry's API functions: no exception crosses it. A
// failure of device.db becomes ERROR_REGISTRY_IO_FAILED, a failed allocation
// ERROR_OUTOFMEMORY.
#pragma once

#include <new>

#include "windef.h"
#include "winerror.h"

namespace nimbrel::registry {

template <typename Body>
LONG Guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    } catch (...) {
        return ERROR_REGISTRY_IO_FAILED;
    }
}

}  // namespace nimbrel::registry
