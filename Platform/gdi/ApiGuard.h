// The boundary of the drawing API: no exception crosses it. A failure sets
// the thread's last error and returns the function's failure value.
#pragma once

#include <memory>
#include <new>

#include "gdi/DeviceContext.h"
#include "gdi/GdiObject.h"
#include "winbase.h"
#include "winerror.h"

namespace nimbrel::gdi {

template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        SetLastError(ERROR_GEN_FAILURE);
    }
    return failure;
}

template <typename Result>
Result Fail(Result failure, DWORD error)
{
    SetLastError(error);
    return failure;
}

inline std::shared_ptr<DeviceContext> LookupContext(HDC dc)
{
    return LookupObjectAs<DeviceContext>(dc);
}

}  // namespace nimbrel::gdi
