#include "shell/MenuBarTable.h"

#include <optional>

#include "display/Screen.h"
#include "user/SoftKeys.h"

namespace nimbrel::shell {
namespace {

display::SoftKey LabelOf(const SoftKeySlot& slot)
{
    if (!slot.present)
        return display::SoftKey{u"", true};
    return display::SoftKey{slot.label, slot.enabled};
}

// The command a key sends, for automation's window tree; none for a key
// that opens a pop-up menu or has no item.
std::optional<UINT> CommandOf(const SoftKeySlot& slot)
{
    if (!slot.present || slot.popup)
        return std::nullopt;
    return slot.command;
}

bool IsPopup(const SoftKeySlot& slot)
{
    return slot.present && slot.popup;
}

}  // namespace

MenuBarTable& MenuBarTable::Get()
{
    static auto* table = new MenuBarTable;  // outlives the windows that static destructors may still destroy
    return *table;
}

void MenuBarTable::Add(const MenuBar& bar)
{
    std::lock_guard lock(mutex_);
    bars_[bar.bar] = Entry{bar, next_++};
    ShowLocked(bar.topLevel);
}

void MenuBarTable::Remove(HWND bar)
{
    std::lock_guard lock(mutex_);
    const auto it = bars_.find(bar);
    if (it == bars_.end())
        return;
    const HWND topLevel = it->second.bar.topLevel;
    if (it->second.bar.menu)
        DestroyMenu(it->second.bar.menu);
    bars_.erase(it);
    ShowLocked(topLevel);
}

std::optional<MenuBar> MenuBarTable::Find(HWND bar)
{
    std::lock_guard lock(mutex_);
    const auto it = bars_.find(bar);
    if (it == bars_.end())
        return std::nullopt;
    return it->second.bar;
}

std::optional<MenuBar> MenuBarTable::ActiveFor(HWND topLevel)
{
    std::lock_guard lock(mutex_);
    const Entry* entry = ActiveLocked(topLevel);
    if (!entry)
        return std::nullopt;
    return entry->bar;
}

bool MenuBarTable::EnableKey(HWND bar, UINT item, bool byIndex, bool enable)
{
    std::lock_guard lock(mutex_);
    const auto it = bars_.find(bar);
    if (it == bars_.end())
        return false;
    auto& keys = it->second.bar.keys;
    SoftKeySlot* slot = nullptr;
    if (byIndex) {
        if (item < keys.size() && keys[item].present)
            slot = &keys[item];
    } else {
        for (auto& key : keys) {
            if (key.present && !key.popup && key.command == item) {
                slot = &key;
                break;
            }
        }
    }
    if (!slot)
        return false;
    slot->enabled = enable;
    ShowLocked(it->second.bar.topLevel);
    return true;
}

bool MenuBarTable::OverrideKey(HWND bar, UINT key, WORD mask, WORD values)
{
    std::lock_guard lock(mutex_);
    const auto it = bars_.find(bar);
    if (it == bars_.end())
        return false;
    auto& overrides = it->second.bar.overrides;
    const WORD flags = static_cast<WORD>((it->second.bar.OverrideOf(key) & ~mask) | (values & mask));
    if (flags)
        overrides[key] = flags;
    else
        overrides.erase(key);
    return true;
}

const MenuBarTable::Entry* MenuBarTable::ActiveLocked(HWND topLevel) const
{
    const Entry* newest = nullptr;
    for (const auto& [hwnd, entry] : bars_) {
        if (entry.bar.topLevel != topLevel)
            continue;
        if (!newest || entry.order > newest->order)
            newest = &entry;
    }
    return newest;
}

// The labels go to the user area while the table's lock is held, so that two
// threads changing keys of one bar cannot leave the older labels showing.
// The user area never calls back into the shell from SetSoftKeys.
void MenuBarTable::ShowLocked(HWND topLevel)
{
    const Entry* entry = ActiveLocked(topLevel);
    if (!entry) {
        user::ClearSoftKeys(topLevel);
        return;
    }
    const auto& keys = entry->bar.keys;
    user::SetSoftKeys(topLevel, user::SoftKeyLabels{LabelOf(keys[0]), LabelOf(keys[1]), CommandOf(keys[0]),
                                    CommandOf(keys[1]), IsPopup(keys[0]), IsPopup(keys[1])});
}

}  // namespace nimbrel::shell
