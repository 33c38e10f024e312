#include "tapi/LineApp.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace nimbrel::tapi {
namespace {

struct LineAppTable {
    std::mutex mutex;
    std::map<std::uintptr_t, std::shared_ptr<LineApp>> apps;
    // Distinct from small integers and from kernel handles, so that a handle
    // of another kind passed by mistake is refused.
    std::uintptr_t next = 0x7A000001;
};

LineAppTable& Table()
{
    static LineAppTable table;
    return table;
}

std::uintptr_t Key(HLINEAPP handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

LineApp::LineApp(std::vector<LineDevice> lines, HANDLE event) : lines_(std::move(lines)), event_(event) {}

const LineDevice* LineApp::Line(DWORD deviceId) const
{
    if (deviceId >= lines_.size())
        return nullptr;
    return &lines_[deviceId];
}

HLINEAPP InsertLineApp(std::shared_ptr<LineApp> app)
{
    LineAppTable& table = Table();
    std::lock_guard lock(table.mutex);
    const std::uintptr_t key = table.next++;
    table.apps.emplace(key, std::move(app));
    return reinterpret_cast<HLINEAPP>(key);
}

std::shared_ptr<LineApp> FindLineApp(HLINEAPP handle)
{
    LineAppTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.apps.find(Key(handle));
    return found == table.apps.end() ? nullptr : found->second;
}

std::shared_ptr<LineApp> RemoveLineApp(HLINEAPP handle)
{
    LineAppTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.apps.find(Key(handle));
    if (found == table.apps.end())
        return nullptr;
    std::shared_ptr<LineApp> app = std::move(found->second);
    table.apps.erase(found);
    return app;
}

}  // namespace nimbrel::tapi
