// The shape of the program's full-screen dialogs: sized to the screen, with
// a soft-key menu bar from the resource library that may take over the Back
// key for the focused field. The object routes the messages all of them handle to
// the derived dialog's handlers and owns the menu bar from WM_INITDIALOG to
// WM_DESTROY.
//
// A dialog that handles further messages overrides ProcessMessage, calls this
// version first and keeps to DialogBase's rule for the handled value.
#pragma once

#include "app/framework/DialogBase.h"
#include "windows.h"

class MenuBarDialog : public DialogBase {
public:
    ~MenuBarDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

protected:
    // `menuBarId` is the dialog's menu bar in the resource library. With
    // `takeOverBackKey` the Back key reaches the focused field (a dialog with
    // edit fields); otherwise it takes the shell's Back action.
    MenuBarDialog(UINT menuBarId, bool takeOverBackKey);

    // After the dialog was made full screen and got its menu bar. When the
    // bar cannot be made the dialog ends with IDCANCEL and this never runs.
    virtual void OnInitDialog() = 0;
    // WM_COMMAND; false for the commands the dialog leaves to the platform.
    virtual bool OnCommand(WPARAM wParam) = 0;
    // WM_SIZE: the controls follow the new size.
    virtual void OnSize() = 0;

    HWND MenuBar() const { return menuBar_; }

private:
    // The Back key goes to the focused field; false for other hot keys.
    bool OnHotKey(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    UINT menuBarId_;
    bool takeOverBackKey_;
    HWND menuBar_ = nullptr;
};
