// The boundary of the database functions: no exception of the internals
// crosses it, and libsodium is ready before any of them runs.
#pragma once

#include <new>

#include <sodium.h>

#include "device/DeviceError.h"
#include "winbase.h"

namespace nimbrel::cedb {

// Runs the body of an API function; an exception becomes the failure result
// with the matching last error.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body)
{
    try {
        static const bool ready = sodium_init() >= 0;
        if (!ready) {
            SetLastError(ERROR_GEN_FAILURE);
            return failure;
        }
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

// Sets the last error and returns the failure result, for guard clauses.
template <typename Result>
Result Fail(DWORD error, Result failure)
{
    SetLastError(error);
    return failure;
}

}  // namespace nimbrel::cedb
