#include "kernel/KernelObject.h"

#include <mutex>
#include <unordered_map>

#include "kernel/Signals.h"

namespace nimbrel::kernel {
namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    // Handles are multiples of 4 that never repeat within a process, starting
    // well above the small integers that callers might mistake for handles.
    std::uintptr_t next = 0x1000;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable;  // outlives static destructors of other areas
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
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    const std::uintptr_t value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle)
{
    std::shared_ptr<KernelObject> removed;
    auto& table = Table();
    {
        std::lock_guard lock(table.mutex);
        const auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == table.objects.end())
            return false;
        removed = std::move(it->second);
        table.objects.erase(it);
    }
    // The object is released outside the lock: its destructor may close other handles.
    return true;
}

}  // namespace nimbrel::kernel
