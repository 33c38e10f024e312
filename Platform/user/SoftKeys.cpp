/*
 * Stores the soft-key labels on the top-level window they belong to; each change is made under the
 * user lock and then announced through WindowsChanged.
 */
#include "user/SoftKeys.h"

#include "user/UserLock.h"
#include "user/Window.h"
#include "user/WindowEvents.h"
#include "user/WindowTable.h"

namespace nimbrel::user {

// Labels set this way carry no command ids and are not marked as pop-ups.
bool SetSoftKeys(HWND topLevel, const display::SoftKey& left, const display::SoftKey& right)
{
    return SetSoftKeys(topLevel, SoftKeyLabels{left, right, std::nullopt, std::nullopt});
}

bool SetSoftKeys(HWND topLevel, const SoftKeyLabels& keys)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(topLevel, true);
    if (!window || window->IsChild())
        return false;
    window->softKeys = keys;
    WindowsChanged(lock);
    return true;
}

bool ClearSoftKeys(HWND topLevel)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(topLevel, true);
    if (!window || window->IsChild())
        return false;
    window->softKeys.reset();
    WindowsChanged(lock);
    return true;
}

// Children are not refused here as in the setters; an empty result means either no window or no
// labels.
std::optional<SoftKeyLabels> GetSoftKeys(HWND topLevel)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(topLevel, true);
    if (!window)
        return std::nullopt;
    return window->softKeys;
}

}  // namespace nimbrel::user
