/*
 * Routes the common dialog messages to the derived class's handlers and keeps the menu bar's
 * handle from its creation to WM_DESTROY. ProcessMessage claims the message first and restores the
 * base's answer when no handler acts on it.
 */
#include "app/framework/MenuBarDialog.h"

#include "aygshell.h"

#include "app/AppGlobals.h"
#include "app/framework/DialogSetup.h"

MenuBarDialog::MenuBarDialog(UINT menuBarId, bool takeOverBackKey)
    : menuBarId_(menuBarId), takeOverBackKey_(takeOverBackKey)
{
}

MenuBarDialog::~MenuBarDialog() = default;

LRESULT MenuBarDialog::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT unhandled = DialogBase::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    handled = true;
    switch (message) {
    case WM_INITDIALOG:
        // Window is already set here, since the dialog procedure binds the object before
        // dispatching WM_INITDIALOG.
        MakeFullScreen(Window);
        if (FAILED(CreateMenuBar(Window, App.ResourceLibrary, menuBarId_, &menuBar_, takeOverBackKey_))) {
            EndDialog(Window, IDCANCEL);
            return 0;
        }
        OnInitDialog();
        return 0;
    case WM_COMMAND:
        if (OnCommand(wParam))
            return 0;
        // A declined command leaves the switch, so the lines below it report the message as
        // unhandled.
        break;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_HOTKEY:
        if (OnHotKey(wParam, lParam))
            return 0;
        break;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    handled = baseHandled;
    return unhandled;
}

bool MenuBarDialog::OnHotKey(WPARAM wParam, LPARAM lParam)
{
    if (!IsBackKeyHotKey(lParam))
        return false;
    SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
    return true;
}

void MenuBarDialog::OnDestroy()
{
    // No bar exists when its creation failed, yet WM_DESTROY still arrives.
    if (!menuBar_)
        return;
    DestroyWindow(menuBar_);
    menuBar_ = nullptr;
}
