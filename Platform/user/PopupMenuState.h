// Menus as automation and the shell read them: the items of any menu, and
// the pop-up menus open right now (`ui tree`'s "menu"), outermost first.
#pragma once

#include <string>
#include <vector>

#include "winuser.h"

namespace nimbrel::user {

struct MenuItemView {
    UINT id = 0;  // 0 for separators and pop-ups
    std::u16string text;
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    HMENU popup = nullptr;
};

struct OpenMenu {
    HMENU menu = nullptr;
    HWND window = nullptr;  // the window that shows it
    HWND owner = nullptr;
    int selected = -1;
    std::vector<MenuItemView> items;
};

// Empty for a handle that is not a menu.
std::vector<MenuItemView> MenuItems(HMENU menu);
// Empty while no pop-up menu is open.
std::vector<OpenMenu> OpenPopupMenus();

}  // namespace nimbrel::user
