#include "shell/BackKey.h"

#include "user/UserLock.h"
#include "user/Window.h"
#include "user/WindowTable.h"

namespace nimbrel::shell {
namespace {

// A focus window that hands the key back (its procedure calls
// SHSendBackToFocusWindow again) must not start an endless exchange.
thread_local int handingBack = 0;

class HandingBack {
public:
    HandingBack() { ++handingBack; }
    ~HandingBack() { --handingBack; }
    HandingBack(const HandingBack&) = delete;
    HandingBack& operator=(const HandingBack&) = delete;
};

bool IsBackKeyMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HOTKEY)
        return HIWORD(lParam) == VK_TBACK;
    if (message == WM_KEYDOWN || message == WM_KEYUP)
        return wParam == VK_TBACK || wParam == VK_BACK;
    return false;
}

}  // namespace

bool IsDialogWindow(HWND hwnd)
{
    user::Lock lock(user::UserMutex());
    const auto window = user::WindowTable::Get().Find(hwnd);
    return window && window->dialog;
}

void DefaultBackAction(HWND topLevel)
{
    if (IsDialogWindow(topLevel))
        SendMessageW(topLevel, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
}

void SendBackToFocus(UINT message, WPARAM wParam, LPARAM lParam, HWND fallback)
{
    if (handingBack > 0 || !IsBackKeyMessage(message, wParam, lParam))
        return;
    HandingBack guard;
    const bool press = message == WM_HOTKEY ? (LOWORD(lParam) & MOD_KEYUP) == 0 : message == WM_KEYDOWN;
    const HWND focus = GetFocus();
    HWND topLevel = focus ? GetAncestor(focus, GA_ROOT) : fallback;
    if (!topLevel)
        topLevel = GetActiveWindow();
    bool taken = false;
    // The focus window gets the key in the form edit fields answer: WM_HOTKEY
    // with VK_TBACK, TRUE when it used the key. A top-level window with the
    // focus is the one that handed the key on; it does not get it again.
    if (focus && focus != topLevel) {
        const WPARAM id = message == WM_HOTKEY ? wParam : OverriddenKeyHotKeyId(VK_TBACK);
        const LPARAM keyData = message == WM_HOTKEY ? lParam : MAKELPARAM(press ? 0 : MOD_KEYUP, VK_TBACK);
        taken = SendMessageW(focus, WM_HOTKEY, id, keyData) != 0;
    }
    if (!taken && press && topLevel)
        DefaultBackAction(topLevel);
}

}  // namespace nimbrel::shell
