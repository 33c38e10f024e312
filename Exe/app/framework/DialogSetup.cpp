/*
 * Prepares a full-screen dialog through the Windows Mobile shell: its size, its menu bar and the
 * fonts of its controls. The caller keeps the menu bar's handle and passes it back in, and
 * IsBackKeyHotKey recognises the messages that the Back key override in CreateMenuBar produces.
 */
#include "app/framework/DialogSetup.h"

#include "aygshell.h"

namespace {

// The Back key's own action is not taken; its presses and releases reach the
// owner as WM_HOTKEY. Both halves: the flags that change and their values.
constexpr LPARAM BackKeyOverride =
    MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY);

}  // namespace

HRESULT MakeFullScreen(HWND dialog)
{
    SHINITDLGINFO info{};
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    SHInitDialog(&info);
    return S_OK;
}

HRESULT CreateMenuBar(HWND owner, HINSTANCE module, UINT menuId, HWND* menuBar, bool takeOverBackKey)
{
    if (!menuBar)
        return E_INVALIDARG;
    if (*menuBar) {
        // Clearing the handle along with the old bar leaves the caller with null, not a dead
        // handle, when making the new one fails.
        DestroyWindow(*menuBar);
        *menuBar = nullptr;
    }

    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = owner;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = menuId;
    info.hInstRes = module;
    // Both the call's result and the handle are checked, so a success without a bar also counts as
    // a failure.
    if (!SHCreateMenuBar(&info) || !info.hwndMB)
        return E_FAIL;
    if (takeOverBackKey)
        SendMessageW(info.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK, BackKeyOverride);
    *menuBar = info.hwndMB;
    return S_OK;
}

HRESULT SetControlsFont(HWND dialog, HFONT font, std::initializer_list<int> controlIds)
{
    if (!font)
        return E_FAIL;
    for (const int id : controlIds) {
        if (const HWND control = GetDlgItem(dialog, id))
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return S_OK;
}

bool IsBackKeyHotKey(LPARAM lParam)
{
    return HIWORD(lParam) == VK_TBACK;
}
