// Keeps exceptions inside the platform: an API function runs its body here
// and a failure (memory, device.db) becomes the function's failure result.
#pragma once

#include <new>

#include "winbase.h"

#include "device/DeviceError.h"

namespace nimbrel::user {

template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } catch (const device::DeviceError&) {
        SetLastError(ERROR_GEN_FAILURE);
    } catch (...) {
        SetLastError(ERROR_INTERNAL_ERROR);
    }
    return failure;
}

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
