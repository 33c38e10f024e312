// Dialog 614: which folders a run includes, and the operation's extra option
// (Backup: delete the texts after the backup; Restore: empty the folders
// first; Export: none, the box is hidden). OK ("Next") is greyed while no
// folder is chosen. The choices are written into the options only when the
// dialog ends with OK.
#pragma once

#include "app/framework/DialogBase.h"
#include "backup/BackupOptions.h"
#include "windows.h"

class BackupOptionsDialog : public DialogBase {
public:
    // The options outlive the dialog; their operation says which extra
    // option is shown.
    explicit BackupOptionsDialog(BackupOptions& options);
    ~BackupOptionsDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void OnInitDialog();
    bool OnCommand(WPARAM wParam);
    void OnFolderClicked();
    void OnOk();
    void OnSize();
    void OnDestroy();
    bool Checked(int controlId) const;

    HWND menuBar_ = nullptr;
    BackupOptions& options_;
};
