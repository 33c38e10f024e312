// WaitForSingleObject and WaitForMultipleObjects over the waitable kernel
// objects (threads, processes, events and whatever other areas add).
#include "winbase.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "kernel/KernelObject.h"
#include "kernel/Signals.h"

using nimbrel::kernel::KernelObject;

namespace {

DWORD WaitResult(std::size_t index)
{
    if (index == nimbrel::kernel::WaitTimedOut)
        return WAIT_TIMEOUT;
    return WAIT_OBJECT_0 + static_cast<DWORD>(index);
}

}  // namespace

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    // The reference keeps the object alive while another thread closes its handle.
    const auto object = nimbrel::kernel::LookupHandle(handle);
    if (!object || !object->Waitable()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    KernelObject* objects[] = {object.get()};
    return WaitResult(nimbrel::kernel::WaitForObjects(objects, false, milliseconds));
}

DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds)
{
    if (!handles || count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<KernelObject>> held;
    std::vector<KernelObject*> objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = nimbrel::kernel::LookupHandle(handles[i]);
        if (!object || !object->Waitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(object.get());
        held.push_back(std::move(object));
    }
    if (waitAll) {
        // Waiting for one object twice at once cannot be satisfied by an
        // auto-reset event, so the platform refuses it.
        auto sorted = objects;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
    }
    return WaitResult(nimbrel::kernel::WaitForObjects(objects, waitAll != FALSE, milliseconds));
}
