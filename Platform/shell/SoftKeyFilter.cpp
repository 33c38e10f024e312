#include "shell/SoftKeyFilter.h"

#include <mutex>

#include "windows.h"

#include "shell/MenuBar.h"
#include "shell/MenuBarTable.h"
#include "shell/MenuBarWindow.h"
#include "user/Keyboard.h"
#include "user/PopupMenuState.h"

namespace nimbrel::shell {
namespace {

bool IsMenuBarKey(UINT key)
{
    return key == VK_TBACK || SoftKeyIndex(key) >= 0;
}

// Runs on the thread that takes the key, before anything sees it. The key is
// handed to the menu bar as a posted message, so that what it sets off (a
// command that opens a dialog, a pop-up menu) runs from the thread's own
// message loop and not inside the key filter.
bool FilterMenuBarKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP)
        return false;
    const UINT key = static_cast<UINT>(message.wParam);
    if (!IsMenuBarKey(key) || !message.hwnd)
        return false;
    if (!user::OpenPopupMenus().empty())
        return false;
    const auto bar = MenuBarTable::Get().ActiveFor(GetAncestor(message.hwnd, GA_ROOT));
    if (!bar)
        return false;
    return PostMessageW(bar->bar, MenuBarKeyMessage, key, message.message == WM_KEYDOWN ? 1 : 0) != FALSE;
}

}  // namespace

void InstallSoftKeyFilter()
{
    static std::once_flag installed;
    std::call_once(installed, [] { user::AddKeyFilter(FilterMenuBarKey); });
}

}  // namespace nimbrel::shell
