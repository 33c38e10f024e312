/*
 * Keeps one process-wide map from window handles to the last description published for each.
 * Publishing, forgetting and reading take the same mutex, and a reader gets its own copy. When the
 * map has no entry, the reader falls back to sending the window a message and waits for its
 * thread.
 */
#include "controls/ControlState.h"

#include <mutex>
#include <unordered_map>

#include "controls/ControlClasses.h"

namespace nimbrel::controls {
namespace {

struct Published {
    std::mutex mutex;
    std::unordered_map<HWND, ControlDescription> descriptions;
};

// Never destroyed: control threads may still publish while the process ends.
Published& Table()
{
    static auto* table = new Published;
    return *table;
}

}  // namespace

bool DescribeControl(HWND control, ControlDescription& description)
{
    description = ControlDescription{};
    {
        // The lock ends with this block, before the message is sent: the answering thread may want
        // the same mutex to publish, and each would then wait for the other.
        auto& table = Table();
        std::lock_guard lock(table.mutex);
        const auto it = table.descriptions.find(control);
        if (it != table.descriptions.end()) {
            description = it->second;
            return true;
        }
    }
    if (!IsControlWindow(control))
        return false;
    return SendMessageW(control, kDescribeMessage, 0, reinterpret_cast<LPARAM>(&description)) == TRUE;
}

void PublishDescription(HWND control, ControlDescription description)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.descriptions[control] = std::move(description);
}

void ForgetDescription(HWND control)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.descriptions.erase(control);
}

}  // namespace nimbrel::controls
