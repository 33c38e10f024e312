// Dialog 601, the group list: every stored group sorted by name. Send (the
// left soft key, or the Action key on a row) opens the text composer
// addressed to the selected group and ends the dialog with IDOK; the menu
// makes, edits and deletes groups. At the first opening without groups the
// three sample groups are made.
#pragma once

#include "app/framework/DialogBase.h"
#include "contacts/GroupListView.h"
#include "windows.h"

class GroupListDialog : public DialogBase {
public:
    GroupListDialog();
    ~GroupListDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void OnInitDialog();
    HRESULT InitControls();
    // False for the commands the dialog leaves to the platform.
    bool OnCommand(WPARAM wParam);
    void OnSend();
    HRESULT OnNewGroup();
    HRESULT OnEditGroup();
    HRESULT OnDeleteGroup();
    void OnSize();
    void OnDestroy();

    HWND menuBar_ = nullptr;
    GroupListView groups_;
};
