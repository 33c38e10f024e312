/*
 * Turns the keys posted to a menu bar's hidden window into what the application sees: a WM_HOTKEY
 * notice, a forwarded Back key, a pop-up menu or a WM_COMMAND. The window keeps no state itself;
 * MenuBarTable holds it, and a key is handled on the copy that Find returns. MenuBarProc also
 * answers the override and menu requests, and drops the table entry when the window is destroyed.
 */
#include "shell/MenuBarWindow.h"

#include "aygshell.h"

#include "display/Screen.h"
#include "shell/BackKey.h"
#include "shell/MenuBarTable.h"

namespace nimbrel::shell {
namespace {

// A soft key's pop-up opens over the client area, above its own key.
void OpenPopup(const MenuBar& bar, int index, HMENU popup)
{
    const RECT client = display::Layout().client;
    const bool left = index == 0;
    // Anchoring the right key's menu by its right edge lets it grow towards the middle instead of
    // off the screen.
    TrackPopupMenuEx(popup, (left ? TPM_LEFTALIGN : TPM_RIGHTALIGN) | TPM_BOTTOMALIGN,
        left ? client.left : client.right, client.bottom, bar.owner, nullptr);
}

void TakeKeyAction(const MenuBar& bar, UINT key)
{
    if (key == VK_TBACK) {
        SendBackToFocus(WM_KEYDOWN, VK_TBACK, 0, bar.topLevel);
        return;
    }
    const int index = SoftKeyIndex(key);
    if (index < 0)
        return;
    const SoftKeySlot& slot = bar.keys[static_cast<std::size_t>(index)];
    if (!slot.present || !slot.enabled)
        return;
    if (slot.popup) {
        OpenPopup(bar, index, slot.popup);
        return;
    }
    SendMessageW(bar.owner, WM_COMMAND, MAKEWPARAM(slot.command, 0), 0);
}

void OnKey(HWND hwnd, UINT key, bool press)
{
    // The copy outlives the table entry, so a command that destroys this very bar leaves the data
    // in use here intact.
    const auto bar = MenuBarTable::Get().Find(hwnd);
    if (!bar)
        return;
    const WORD flags = bar->OverrideOf(key);
    if (flags & SHMBOF_NOTIFY) {
        PostMessageW(bar->owner, WM_HOTKEY, OverriddenKeyHotKeyId(key),
            MAKELPARAM(press ? 0 : MOD_KEYUP, key));
    }
    // Notifying and the default action are independent: with SHMBOF_NOTIFY alone a press does
    // both, while a release only notifies.
    if ((flags & SHMBOF_NODEFAULT) || !press)
        return;
    TakeKeyAction(*bar, key);
}

LRESULT OnOverrideKey(HWND hwnd, WPARAM key, LPARAM lParam)
{
    if (key != VK_TBACK && SoftKeyIndex(static_cast<UINT>(key)) < 0)
        return FALSE;
    return MenuBarTable::Get().OverrideKey(hwnd, static_cast<UINT>(key), LOWORD(lParam), HIWORD(lParam)) ? TRUE
                                                                                                        : FALSE;
}

LRESULT OnGetMenu(HWND hwnd)
{
    const auto bar = MenuBarTable::Get().Find(hwnd);
    return bar ? reinterpret_cast<LRESULT>(bar->menu) : 0;
}

LRESULT CALLBACK MenuBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MenuBarKeyMessage:
        OnKey(hwnd, static_cast<UINT>(wParam), lParam != 0);
        return 0;
    case SHCMBM_OVERRIDEKEY:
        return OnOverrideKey(hwnd, wParam, lParam);
    case SHCMBM_GETMENU:
        return OnGetMenu(hwnd);
    case WM_DESTROY:
        MenuBarTable::Get().Remove(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

LPCWSTR MenuBarClass()
{
    // A local static is initialised once, even when several threads ask for the class together.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = MenuBarProc;
        windowClass.lpszClassName = u"menu_worker";
        return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
    return u"menu_worker";
}

}  // namespace nimbrel::shell
