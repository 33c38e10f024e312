// SHCreateMenuBar and SHEnableSoftkey.
#include <memory>
#include <type_traits>

#include "aygshell.h"

#include "display/Screen.h"
#include "shell/MenuBar.h"
#include "shell/MenuBarTable.h"
#include "shell/MenuBarWindow.h"
#include "shell/SoftKeyFilter.h"
#include "user/ApiGuard.h"
#include "user/PopupMenuState.h"

using namespace nimbrel;
using namespace nimbrel::shell;

namespace {

// Frees the loaded menu on each path that leaves SHCreateMenuBar before the table has taken the
// menu over.
struct MenuDestroyer {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using MenuHolder = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;

// The first two top-level items of the menu are the soft keys.
void DescribeKeys(HMENU menu, MenuBar& bar)
{
    if (!menu)
        return;
    const auto items = user::MenuItems(menu);
    // The position in the menu picks the key: item 0 is the left one, item 1 the right one, and
    // later items are ignored. A separator still uses up its position, so a menu of separator and
    // "Exit" leaves the left slot absent and puts "Exit" on the right.
    for (std::size_t i = 0; i < bar.keys.size() && i < items.size(); ++i) {
        const auto& item = items[i];
        if (item.separator)
            continue;
        SoftKeySlot& slot = bar.keys[i];
        slot.present = true;
        slot.label = item.text;
        slot.command = item.id;
        // This handle belongs to the loaded menu, so it is valid only as long as that menu is.
        slot.popup = item.popup;
        slot.enabled = item.enabled;
    }
}

}  // namespace

BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* info)
{
    return user::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!info || info->cbSize != sizeof(SHMENUBARINFO)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // Cleared before the remaining checks, so that a later failure leaves no stale handle with
        // the caller.
        info->hwndMB = nullptr;
        if (!IsWindow(info->hwndParent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        const bool empty = (info->dwFlags & SHCMBF_EMPTYBAR) != 0;
        // A bar made from a tool-bar resource, and a bar that starts hidden,
        // are not needed on this platform.
        if ((info->dwFlags & SHCMBF_HIDDEN) || (!empty && !(info->dwFlags & SHCMBF_HMENU))) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return FALSE;
        }
        MenuHolder menu(empty ? nullptr : LoadMenuW(info->hInstRes, MAKEINTRESOURCEW(info->nToolBarId)));
        if (!empty && !menu)
            return FALSE;  // with LoadMenuW's reason

        MenuBar bar;
        bar.owner = info->hwndParent;
        bar.topLevel = GetAncestor(info->hwndParent, GA_ROOT);
        // For an empty bar both slots stay absent. The bar still goes into the table, where as the
        // newest of its top-level window it blanks the labels of an older one.
        DescribeKeys(menu.get(), bar);
        // The window lies where the soft keys show, for whoever asks where
        // the bar is; it is never made visible.
        const RECT keys = display::Layout().softKeys;
        const HWND hwnd = CreateWindowExW(0, MenuBarClass(), nullptr, WS_POPUP, keys.left, keys.top,
            keys.right - keys.left, keys.bottom - keys.top, info->hwndParent, nullptr, nullptr, nullptr);
        if (!hwnd)
            return FALSE;
        // The table files the bar under this handle, so it must be set before Add.
        bar.bar = hwnd;
        bar.menu = menu.get();
        try {
            InstallSoftKeyFilter();
            MenuBarTable::Get().Add(bar);
        } catch (...) {
            DestroyWindow(hwnd);
            throw;
        }
        menu.release();  // the table's now
        info->hwndMB = hwnd;
        return TRUE;
    });
}

BOOL WINAPI SHEnableSoftkey(HWND hwndMenuBar, UINT uid, BOOL bByIndex, BOOL bEnable)
{
    return user::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        // EnableKey returns false both for an unknown bar and for a key without a match; looking
        // the bar up first lets the two set different errors.
        if (!MenuBarTable::Get().Find(hwndMenuBar)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // By index, uid is 0 or 1 and may name a pop-up key; by command, only a key that is not a
        // pop-up matches.
        if (!MenuBarTable::Get().EnableKey(hwndMenuBar, uid, bByIndex != FALSE, bEnable != FALSE)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return TRUE;
    });
}
