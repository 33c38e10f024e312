// Menus as the user area keeps them: items with their flags, ids, texts and
// sub-menus, behind validated handles. Every member needs the user lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "winbase.h"
#include "winuser.h"

namespace nimbrel::user {

struct MenuItem {
    UINT flags = 0;        // MF_GRAYED, MF_DISABLED, MF_CHECKED, MFT_RADIOCHECK, MF_POPUP, MF_SEPARATOR
    UINT_PTR id = 0;       // command id (not for pop-ups)
    std::u16string text;
    HMENU popup = nullptr;  // of an MF_POPUP item
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

// Where an item is: its menu and its position there.
struct MenuItemPlace {
    Menu* menu = nullptr;
    std::size_t position = 0;
};

class MenuTable {
public:
    static MenuTable& Get();

    HMENU Create(bool popup);
    // Null (with ERROR_INVALID_MENU_HANDLE when `setError`) for a handle
    // that is not a live menu.
    Menu* Find(HMENU menu, bool setError = false);
    // Destroys the menu and its sub-menus.
    bool Destroy(HMENU menu);
    // The item named by command id (searched in sub-menus too) or position.
    std::optional<MenuItemPlace> Locate(HMENU menu, UINT item, UINT flags);

private:
    std::map<std::uint64_t, std::unique_ptr<Menu>> menus_;
    std::uint32_t next_ = 0;
};

}  // namespace nimbrel::user
