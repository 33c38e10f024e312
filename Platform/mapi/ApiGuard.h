// The boundary of the messaging API: no exception crosses it. A failure of
// device.db becomes MAPI_E_DISK_ERROR, a failed allocation
// MAPI_E_NOT_ENOUGH_MEMORY.
#pragma once

#include <new>

#include "mapicode.h"

namespace nimbrel::mapi {

template <typename Body>
HRESULT Guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return MAPI_E_NOT_ENOUGH_MEMORY;
    } catch (...) {
        return MAPI_E_DISK_ERROR;
    }
}

}  // namespace nimbrel::mapi
