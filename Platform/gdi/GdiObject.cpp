#include "gdi/GdiObject.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace nimbrel::gdi {
namespace {

struct ObjectTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<GdiObject>> objects;
    // Handles are multiples of 4 that never repeat within a process. They
    // start far from the kernel's handles and above the small integers that
    // stand for system colour brushes (COLOR_WINDOW + 1), and stay below 2^32
    // so that they survive a trip through a 32-bit message parameter.
    std::uintptr_t next = 0x40000000;
};

ObjectTable& Table()
{
    static ObjectTable* table = new ObjectTable;  // outlives static destructors of other areas
    return *table;
}

}  // namespace

void* InsertObject(std::shared_ptr<GdiObject> object)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    const std::uintptr_t value = table.next;
    table.next += 4;
    object->handle_ = reinterpret_cast<void*>(value);
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<void*>(value);
}

std::shared_ptr<GdiObject> LookupObject(const void* handle)
{
    if (!handle)
        return nullptr;
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == table.objects.end() ? nullptr : it->second;
}

bool RemoveObject(const void* handle)
{
    std::shared_ptr<GdiObject> removed;
    auto& table = Table();
    {
        std::lock_guard lock(table.mutex);
        const auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == table.objects.end())
            return false;
        removed = std::move(it->second);
        table.objects.erase(it);
    }
    // Released outside the lock: a device context's destructor touches other objects.
    return true;
}

}  // namespace nimbrel::gdi
