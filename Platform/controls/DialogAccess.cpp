/*
 * Dialog state is reached through the window table, under the user lock for the length of one
 * lookup or change.
 */
#include "controls/DialogAccess.h"

#include "user/DialogState.h"
#include "user/UserLock.h"
#include "user/Window.h"
#include "user/WindowTable.h"

namespace nimbrel::controls {

bool IsDialogWindow(HWND hwnd)
{
    user::Lock lock(user::UserMutex());
    const auto window = user::WindowTable::Get().Find(hwnd);
    return window && window->dialog;
}

bool SetDialogTemplateId(HWND dialog, WORD id)
{
    user::Lock lock(user::UserMutex());
    const auto window = user::WindowTable::Get().Find(dialog);
    if (!window || !window->dialog)
        return false;
    window->dialog->templateId = id;
    return true;
}

void ConfirmDialogOf(HWND control)
{
    // IsDialogWindow has let go of its lock before the message is sent, so the dialog's handler
    // does not run under it.
    const HWND parent = GetParent(control);
    if (parent && IsDialogWindow(parent))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
}

}  // namespace nimbrel::controls
