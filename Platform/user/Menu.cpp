/*
 * Maps menu handles to menus the table owns, and finds their items by id or position. A handle is
 * a key looked up in the map and is never dereferenced, so a stale one simply finds nothing. A
 * sub-menu is an entry of its own, named by handle in its parent's item; Destroy and Locate follow
 * those handles recursively.
 */
#include "user/Menu.h"

#include <optional>

namespace nimbrel::user {
namespace {

// Menu handles are numbers of their own range, apart from window handles
// and control ids.
constexpr std::uint64_t MenuHandleBase = 0x4D454E0000000000ULL;

std::uint64_t Value(HMENU menu)
{
    return reinterpret_cast<std::uint64_t>(menu);
}

}  // namespace

MenuTable& MenuTable::Get()
{
    static auto* table = new MenuTable;
    return *table;
}

HMENU MenuTable::Create(bool popup)
{
    std::uint64_t value;
    // Skips handles still in use, which can come up again once next_ wraps around.
    do {
        value = MenuHandleBase | ++next_;
    } while (menus_.count(value));
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    menus_[value] = std::move(menu);
    return reinterpret_cast<HMENU>(value);
}

Menu* MenuTable::Find(HMENU menu, bool setError)
{
    const auto it = menus_.find(Value(menu));
    if (it != menus_.end())
        return it->second.get();
    if (setError)
        SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
}

bool MenuTable::Destroy(HMENU menu)
{
    const auto it = menus_.find(Value(menu));
    if (it == menus_.end())
        return false;
    // The menu leaves the map before its sub-menus go, so a handle leading back to it finds
    // nothing and the recursion ends.
    std::unique_ptr<Menu> owned = std::move(it->second);
    menus_.erase(it);
    for (const auto& item : owned->items) {
        if (item.popup)
            Destroy(item.popup);
    }
    return true;
}

std::optional<MenuItemPlace> MenuTable::Locate(HMENU menu, UINT item, UINT flags)
{
    Menu* found = Find(menu);
    if (!found)
        return std::nullopt;
    if (flags & MF_BYPOSITION) {
        if (item >= found->items.size())
            return std::nullopt;
        return MenuItemPlace{found, item};
    }
    // This menu's own items are tried before its sub-menus; pop-ups and separators never match by
    // id.
    for (std::size_t i = 0; i < found->items.size(); ++i) {
        const MenuItem& candidate = found->items[i];
        if (!(candidate.flags & (MF_POPUP | MF_SEPARATOR)) && candidate.id == item)
            return MenuItemPlace{found, i};
    }
    for (const auto& candidate : found->items) {
        if (candidate.popup) {
            if (auto place = Locate(candidate.popup, item, flags))
                return place;
        }
    }
    return std::nullopt;
}

}  // namespace nimbrel::user
