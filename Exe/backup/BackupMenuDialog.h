// Dialog 612, the backup feature: the list of the three operations. Choosing
// one runs it (RunOperation): the options dialog, the file choice, the
// progress dialog of the run, and afterwards the offer to mail a new backup
// or export file, or the messaging application switched to the texts after a
// restore. The options live as long as the dialog, so the choices of one run
// are the starting values of the next.
#pragma once

#include "app/framework/MenuBarDialog.h"
#include "backup/BackupMenuList.h"
#include "backup/BackupOptions.h"
#include "windows.h"

class BackupMenuDialog : public MenuBarDialog {
public:
    // Characters of the file path, the terminator included.
    static constexpr UINT PathCapacity = MAX_PATH;

    BackupMenuDialog();
    ~BackupMenuDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // One complete run of the operation with its dialogs.
    void RunOperation(BackupOperation operation);

    // Asks for the file of the operation: a save dialog for a backup or an
    // export (an existing file is replaced only once the user confirms), an
    // open dialog for a restore, or, on a version 5.1 phone, the path as
    // text. E_FAIL when the user cancels or the dialog fails; the copy's
    // status when the path does not fit the buffer of PathCapacity.
    HRESULT ChooseBackupFile(BackupOperation operation, LPWSTR buffer);

    const BackupOptions& Options() const { return options_; }

private:
    void OnInitDialog() override;
    bool OnCommand(WPARAM wParam) override;
    void OnSize() override;
    void OnItemMessage(WPARAM index);

    BackupMenuList list_;
    BackupOptions options_;
};
