#include "kernel/KernelObject.h"

#include <utility>

#include "kernel/HandleTable.h"
#include "kernel/Signals.h"

namespace nimbrel::kernel {
namespace {

using KernelHandles = HandleTable<std::shared_ptr<KernelObject>>;

KernelHandles& Table()
{
    // Handles are multiples of 4, starting well above the small integers
    // that callers might mistake for handles. The table outlives the static
    // destructors of other areas.
    static KernelHandles* table = new KernelHandles(0x1000, 4);
    return *table;
}

}  // namespace

bool KernelObject::Wait(DWORD timeoutMs)
{
    if (!Waitable())
        return false;
    KernelObject* self = this;
    return WaitForObjects(std::span<KernelObject* const>(&self, 1), false, timeoutMs) == 0;
}

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    return Table().Insert<HANDLE>(std::move(object));
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    return Table().Find(handle);
}

bool RemoveHandle(HANDLE handle)
{
    // The object is released once the table is unlocked: its destructor may close other handles.
    return Table().Remove(handle) != nullptr;
}

}  // namespace nimbrel::kernel
