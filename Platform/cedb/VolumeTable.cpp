/*
 * Keeps a process-wide map from random identifiers to mounted volumes, with one mutex held by each
 * operation. Volumes are shared: a caller that found one keeps it alive even after another has
 * removed it from the table.
 */
#include "cedb/VolumeTable.h"

#include <map>
#include <mutex>
#include <tuple>

#include <sodium.h>

namespace nimbrel::cedb {
namespace {

// std::map needs a strict order; this one compares the fields in turn and has no other meaning.
struct GuidLess {
    bool operator()(const CEGUID& a, const CEGUID& b) const
    {
        return std::tie(a.Data1, a.Data2, a.Data3, a.Data4) < std::tie(b.Data1, b.Data2, b.Data3, b.Data4);
    }
};

struct Table {
    std::mutex mutex;
    std::map<CEGUID, std::shared_ptr<Volume>, GuidLess> volumes;
};

Table& Volumes()
{
    static Table* table = new Table;  // outlives static destructors of other areas
    return *table;
}

}  // namespace

CEGUID RegisterVolume(std::shared_ptr<Volume> volume)
{
    auto& table = Volumes();
    std::lock_guard lock(table.mutex);
    CEGUID guid{};
    // Drawn again until usable. The lock is held through the insertion, so no other thread can
    // take the identifier in between.
    do {
        randombytes_buf(&guid, sizeof guid);
    } while (CHECK_SYSTEMGUID(&guid) || CHECK_INVALIDGUID(&guid) || table.volumes.count(guid));
    table.volumes.emplace(guid, std::move(volume));
    return guid;
}

std::shared_ptr<Volume> FindVolume(const CEGUID& guid)
{
    auto& table = Volumes();
    std::lock_guard lock(table.mutex);
    const auto it = table.volumes.find(guid);
    return it == table.volumes.end() ? nullptr : it->second;
}

std::shared_ptr<Volume> RemoveVolume(const CEGUID& guid)
{
    auto& table = Volumes();
    std::lock_guard lock(table.mutex);
    const auto it = table.volumes.find(guid);
    if (it == table.volumes.end())
        return nullptr;
    // Moved out before the erase, so the table's reference passes to the caller and the volume is
    // not destroyed under the table's lock.
    auto volume = std::move(it->second);
    table.volumes.erase(it);
    return volume;
}

}  // namespace nimbrel::cedb
