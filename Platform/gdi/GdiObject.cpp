#include "gdi/GdiObject.h"

#include <utility>

#include "kernel/HandleTable.h"

namespace nimbrel::gdi {
namespace {

using ObjectTable = kernel::HandleTable<std::shared_ptr<GdiObject>>;

ObjectTable& Table()
{
    // Handles are multiples of 4. They start far from the kernel's handles
    // and above the small integers that stand for system colour brushes
    // (COLOR_WINDOW + 1), and stay below 2^32 so that they survive a trip
    // through a 32-bit message parameter. The table outlives the static
    // destructors of other areas.
    static ObjectTable* table = new ObjectTable(0x40000000, 4);
    return *table;
}

}  // namespace

void* InsertObject(std::shared_ptr<GdiObject> object)
{
    return Table().Insert<void*>(std::move(object), [](void* handle, GdiObject& entered) { entered.handle_ = handle; });
}

std::shared_ptr<GdiObject> LookupObject(const void* handle)
{
    return Table().Find(handle);
}

bool RemoveObject(const void* handle)
{
    // Released once the table is unlocked: a device context's destructor touches other objects.
    return Table().Remove(handle) != nullptr;
}

}  // namespace nimbrel::gdi
