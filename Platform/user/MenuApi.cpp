// Menus: making, filling and querying them.
#include <algorithm>
#include <optional>

#include "winbase.h"
#include "winuser.h"

#include "resources/Templates.h"
#include "user/ApiGuard.h"
#include "user/Menu.h"
#include "user/UserLock.h"

using namespace nimbrel;
using namespace nimbrel::user;

namespace {

// The flags stored when an item is made from a caller's flags, and reported by GetMenuState.
// Others, such as MF_BYPOSITION, only steer the call and are not kept.
constexpr UINT StateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK | MF_DEFAULT | MF_HILITE;

// True when `inner` is `outer` or one of its sub-menus: adding it would
// make the menu its own sub-menu.
bool Contains(MenuTable& table, HMENU outer, HMENU inner)
{
    if (outer == inner)
        return true;
    const Menu* menu = table.Find(outer);
    // An item can still name a sub-menu that was destroyed on its own; such a handle contains
    // nothing.
    if (!menu)
        return false;
    return std::any_of(menu->items.begin(), menu->items.end(),
        [&](const MenuItem& item) { return item.popup && Contains(table, item.popup, inner); });
}

// Checks the arguments and builds the item without touching the menu, so on nullopt the caller can
// return with the menu unchanged and the error already set. Needs the user lock for its lookups.
std::optional<MenuItem> MakeItem(MenuTable& table, HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text)
{
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return std::nullopt;
    }
    MenuItem item;
    item.flags = flags & (StateFlags | MF_POPUP | MF_SEPARATOR);
    // A separator ignores `idOrPopup` and `text`: its id stays 0, its text empty and its popup
    // null.
    if (flags & MF_SEPARATOR)
        return item;
    // A resource number passed in place of a pointer must not be read as a string; like null, it
    // leaves the text empty.
    if (text && !IS_INTRESOURCE(text))
        item.text = text;
    if (flags & MF_POPUP) {
        const auto popup = reinterpret_cast<HMENU>(idOrPopup);
        if (!table.Find(popup, true))
            return std::nullopt;
        // The search starts at the menu being added. If A already holds B, adding A to B finds B
        // inside A and fails; otherwise a search by command id through the two would never end.
        if (Contains(table, popup, menu)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return std::nullopt;
        }
        item.popup = popup;
        return item;
    }
    item.id = idOrPopup;
    return item;
}

// Makes one table entry for each menu in the template, filling a sub-menu completely before its
// item is added to the parent. Parents refer to them through item.popup, so destroying the
// returned menu destroys them all. Needs the user lock.
HMENU Build(MenuTable& table, const std::vector<resources::MenuItem>& items, bool popup)
{
    const HMENU menu = table.Create(popup);
    Menu* built = table.Find(menu);
    for (const auto& source : items) {
        MenuItem item;
        item.flags = source.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_DEFAULT);
        item.text = source.text;
        if (source.flags & MF_POPUP) {
            item.popup = Build(table, source.children, true);
            built = table.Find(menu);  // the table may have grown
        } else {
            item.id = source.id;
            // A resource item with no text and id 0 is a separator.
            if (source.text.empty() && source.id == 0)
                item.flags |= MF_SEPARATOR;
        }
        built->items.push_back(std::move(item));
    }
    return menu;
}

// Runs `body` on the item while the lock is held, so the reference stays valid for the whole call
// but must not be kept after it. A bad menu handle sets the last error; an item that is not found
// just gives `missing`, which has the type that `body` returns.
template <typename Body>
auto WithItem(HMENU menu, UINT item, UINT flags, Body&& body, decltype(body(std::declval<MenuItem&>())) missing)
{
    Lock lock(UserMutex());
    auto& table = MenuTable::Get();
    if (!table.Find(menu, true))
        return missing;
    const auto place = table.Locate(menu, item, flags);
    if (!place)
        return missing;
    return body(place->menu->items[place->position]);
}

}  // namespace

HMENU WINAPI CreateMenu()
{
    return Guarded<HMENU>(nullptr, [] {
        Lock lock(UserMutex());
        return MenuTable::Get().Create(false);
    });
}

HMENU WINAPI CreatePopupMenu()
{
    return Guarded<HMENU>(nullptr, [] {
        Lock lock(UserMutex());
        return MenuTable::Get().Create(true);
    });
}

BOOL WINAPI DestroyMenu(HMENU menu)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Lock lock(UserMutex());
        // Sub-menus go with their parent, so destroying one afterwards fails as an invalid handle.
        if (!MenuTable::Get().Destroy(menu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        return TRUE;
    });
}

HMENU WINAPI LoadMenuW(HINSTANCE instance, LPCWSTR name)
{
    return Guarded<HMENU>(nullptr, [&]() -> HMENU {
        const HRSRC resource = FindResourceW(instance, name, RT_MENU);
        if (!resource)
            return nullptr;
        const HGLOBAL loaded = LoadResource(instance, resource);
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        // The resource size is passed along as the limit for the parser. Bytes that could not be
        // loaded and a template that does not parse both end as ERROR_INVALID_DATA.
        const auto items = bytes ? resources::ParseMenuTemplate(bytes, SizeofResource(instance, resource)) : std::nullopt;
        if (!items) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        // Taken only now: finding and parsing the resource do not touch the menu table.
        Lock lock(UserMutex());
        return Build(MenuTable::Get(), *items, false);
    });
}

BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Lock lock(UserMutex());
        auto& table = MenuTable::Get();
        if (!table.Find(menu, true))
            return FALSE;
        auto item = MakeItem(table, menu, flags, idOrPopup, text);
        if (!item)
            return FALSE;
        // MakeItem adds and removes no menus and the lock is still held, so this lookup finds the
        // menu checked above.
        table.Find(menu)->items.push_back(std::move(*item));
        return TRUE;
    });
}

BOOL WINAPI InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Lock lock(UserMutex());
        auto& table = MenuTable::Get();
        Menu* found = table.Find(menu, true);
        if (!found)
            return FALSE;
        auto item = MakeItem(table, menu, flags, idOrPopup, text);
        if (!item)
            return FALSE;
        if (flags & MF_BYPOSITION) {
            // A position past the end (or -1) appends.
            const std::size_t at = std::min<std::size_t>(position, found->items.size());
            // With 3 items, -1 arrives as 4294967295 and is cut to 3, the end of the list.
            found->items.insert(found->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(*item));
            return TRUE;
        }
        // By command, the new item goes in front of the one named, in the menu where that one was
        // found, which may be a sub-menu of `menu`.
        const auto place = table.Locate(menu, position, MF_BYCOMMAND);
        if (!place) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        place->menu->items.insert(
            place->menu->items.begin() + static_cast<std::ptrdiff_t>(place->position), std::move(*item));
        return TRUE;
    });
}

// Takes the item out but leaves its sub-menu in the table. That handle stays valid and can be
// added elsewhere, and it needs its own DestroyMenu when no longer wanted; DeleteMenu destroys
// both.
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Lock lock(UserMutex());
        auto& table = MenuTable::Get();
        if (!table.Find(menu, true))
            return FALSE;
        const auto place = table.Locate(menu, position, flags);
        if (!place) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        place->menu->items.erase(place->menu->items.begin() + static_cast<std::ptrdiff_t>(place->position));
        return TRUE;
    });
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        HMENU popup = nullptr;
        {
            Lock lock(UserMutex());
            auto& table = MenuTable::Get();
            if (!table.Find(menu, true))
                return FALSE;
            const auto place = table.Locate(menu, position, flags);
            if (!place) {
                SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
                return FALSE;
            }
            // Read before the erase, which destroys the item holding the handle.
            popup = place->menu->items[place->position].popup;
            place->menu->items.erase(place->menu->items.begin() + static_cast<std::ptrdiff_t>(place->position));
            if (popup)
                table.Destroy(popup);
        }
        return TRUE;
    });
}

HMENU WINAPI GetSubMenu(HMENU menu, int position)
{
    // Cast to unsigned, a negative position would be a huge one. It is answered before the menu is
    // looked up, so the last error is not touched.
    if (position < 0)
        return nullptr;
    // An ordinary item has a null popup, so it gives the same answer as a position past the end.
    return WithItem(
        menu, static_cast<UINT>(position), MF_BYPOSITION, [](MenuItem& item) { return item.popup; }, HMENU{nullptr});
}

int WINAPI GetMenuItemCount(HMENU menu)
{
    Lock lock(UserMutex());
    const Menu* found = MenuTable::Get().Find(menu, true);
    // -1 tells a bad handle from an empty menu, which gives 0.
    return found ? static_cast<int>(found->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU menu, int position)
{
    if (position < 0)
        return static_cast<UINT>(-1);
    return WithItem(
        menu, static_cast<UINT>(position), MF_BYPOSITION,
        [](MenuItem& item) {
            // A pop-up has no command id and answers -1, as a missing item does; a separator
            // answers 0 whatever id it was stored with.
            if (item.popup)
                return static_cast<UINT>(-1);
            return (item.flags & MF_SEPARATOR) ? 0u : static_cast<UINT>(item.id);
        },
        static_cast<UINT>(-1));
}

int WINAPI GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxCount, UINT flags)
{
    return Guarded<int>(0, [&] {
        return WithItem(
            menu, item, flags,
            [&](MenuItem& found) {
                // Without a buffer the result is the full length less the terminator, so a caller
                // can size one: "Open" gives 4 and needs room for 5.
                if (!text || maxCount <= 0)
                    return static_cast<int>(found.text.size());
                // Keeps one place for the terminator: "Open" with maxCount 4 is stored as "Ope"
                // and returns 3. maxCount is at least 1 here, so the subtraction cannot wrap.
                const std::size_t count = std::min<std::size_t>(found.text.size(), std::size_t(maxCount) - 1);
                std::copy_n(found.text.data(), count, text);
                text[count] = 0;
                return static_cast<int>(count);
            },
            0);
    });
}

// `flags` says both how to find the item and its new state. MF_ENABLED is 0, so passing neither
// MF_GRAYED nor MF_DISABLED enables the item. A result of 0 means it was enabled before, and -1
// that there is no such item.
BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    return WithItem(
        menu, item, flags,
        [&](MenuItem& found) {
            const BOOL previous = static_cast<BOOL>(found.flags & (MF_GRAYED | MF_DISABLED));
            // Both bits are replaced together and the rest kept: a checked, grayed item (0x9) set
            // to MF_DISABLED becomes 0xA, and the call returns 1.
            found.flags = (found.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
            return previous;
        },
        -1);
}

DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    return WithItem(
        menu, item, flags,
        [&](MenuItem& found) {
            const DWORD previous = found.flags & MF_CHECKED;
            // Only the check changes; an MFT_RADIOCHECK left by CheckMenuRadioItem stays on the
            // item.
            found.flags = (found.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
            return previous;
        },
        static_cast<DWORD>(-1));
}

BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Lock lock(UserMutex());
        auto& table = MenuTable::Get();
        if (!table.Find(menu, true))
            return FALSE;
        // All three items are found and checked before any flag changes, so a failed call leaves
        // the old marks in place.
        const auto from = table.Locate(menu, first, flags);
        const auto to = table.Locate(menu, last, flags);
        const auto checked = table.Locate(menu, check, flags);
        // The range goes by position even when the items are named by id: with ids 30, 10, 20 in
        // that order, 30 to 20 is a valid range. All three must be in the same menu, which may be
        // a sub-menu.
        if (!from || !to || !checked || from->menu != to->menu || checked->menu != from->menu ||
            from->position > to->position || checked->position < from->position ||
            checked->position > to->position) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        // Both ends are included. For positions 0 to 2 with 1 chosen, item 1 gets the check and
        // the radio mark, while items 0 and 2 lose the check but keep any radio mark.
        for (std::size_t i = from->position; i <= to->position; ++i) {
            MenuItem& item = from->menu->items[i];
            if (i == checked->position)
                item.flags |= MF_CHECKED | MFT_RADIOCHECK;
            else
                item.flags &= ~MF_CHECKED;
        }
        return TRUE;
    });
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags)
{
    return Guarded<UINT>(static_cast<UINT>(-1), [&] {
        Lock lock(UserMutex());
        auto& table = MenuTable::Get();
        if (!table.Find(menu, true))
            return static_cast<UINT>(-1);
        const auto place = table.Locate(menu, item, flags);
        if (!place)
            return static_cast<UINT>(-1);
        const MenuItem& found = place->menu->items[place->position];
        if (found.popup) {
            // A pop-up reports its number of items in the high byte.
            const Menu* popup = table.Find(found.popup);
            // A sub-menu destroyed on its own counts as having no items.
            const UINT count = popup ? static_cast<UINT>(popup->items.size()) : 0;
            // Only the low byte of the flags fits beside the count, so higher ones such as
            // MF_DEFAULT are dropped. A grayed pop-up of 3 items gives 0x300 | 0x10 | 0x01 =
            // 0x311.
            return static_cast<UINT>((count << 8) | ((found.flags | MF_POPUP) & 0xFF));
        }
        // An enabled, unchecked item with no other state gives 0, which differs from the -1 for a
        // missing one.
        return static_cast<UINT>(found.flags & (StateFlags | MF_SEPARATOR));
    });
}
