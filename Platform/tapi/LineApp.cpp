#include "tapi/LineApp.h"

#include <utility>

#include "kernel/HandleTable.h"

namespace nimbrel::tapi {
namespace {

using LineAppTable = kernel::HandleTable<std::shared_ptr<LineApp>>;

LineAppTable& Table()
{
    // Distinct from small integers and from kernel handles, so that a handle
    // of another kind passed by mistake is refused.
    static LineAppTable table(0x7A000001, 1);
    return table;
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
    return Table().Insert<HLINEAPP>(std::move(app));
}

std::shared_ptr<LineApp> FindLineApp(HLINEAPP handle)
{
    return Table().Find(handle);
}

std::shared_ptr<LineApp> RemoveLineApp(HLINEAPP handle)
{
    return Table().Remove(handle);
}

}  // namespace nimbrel::tapi
