/*
 * Turns a chosen row into a finished run. ProcessMessage sends list traffic to list_ first and
 * takes BackupItemMessage itself; a row picked with OK or by activation then ends in RunOperation.
 * There options_ is the shared state: the operation is stored first, the options dialog fills in
 * the flags, ChooseBackupFile yields the path, and the job reads all of it by reference. Each step
 * that fails or is cancelled returns to the open list.
 */
#include "backup/BackupMenuDialog.h"

#include "aygshell.h"
#include "cemapi.h"
#include "commdlg.h"
#include "strsafe.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/TextEntryDialog.h"
#include "app/UtilityLibrary.h"
#include "app/WindowMessages.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/ListOwnerMessages.h"
#include "app/framework/ModalDialog.h"
#include "app/framework/PlatformType.h"
#include "backup/BackupJob.h"
#include "backup/BackupOptionsDialog.h"
#include "resources/resource.h"

namespace {

// The file dialog's name buffer: a path and one character more, so that a
// chosen path too long for the caller is noticed rather than cut.
constexpr DWORD FileNameCapacity = MAX_PATH + 1;

// Each filter is a label and a pattern, both ended by a null. The literal's own terminator
// supplies the second null that ends the whole list, so the written \0 at the end must stay.
constexpr WCHAR BackupFilter[] = u"Nimbrel Backups (*.nbk)\0*.nbk\0";
constexpr WCHAR ExportFilter[] = u"CSV Files (*.csv)\0*.csv\0";
constexpr WCHAR DefaultRestorePath[] = u"\\My Documents\\Nimbrel Backup.nbk";

// Version 5.1 phones have no open dialog for arbitrary files.
bool AsksPathAsText(const OSVERSIONINFOW& version)
{
    // Both version numbers must match exactly and the device must be a smartphone; a 5.2 phone or
    // a 5.1 Pocket PC gets the open dialog.
    return version.dwMajorVersion == 5 && version.dwMinorVersion == 1 && GetPlatformType() == PlatformSmartphone;
}

}  // namespace

BackupMenuDialog::BackupMenuDialog() : MenuBarDialog(IDR_MENUBAR_LIST, false) {}

BackupMenuDialog::~BackupMenuDialog() = default;

LRESULT BackupMenuDialog::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The base class sees the message first, and its answer is kept in both variables. The flag is
    // then set to true for the early returns below, and put back at the end when neither of them
    // took the message.
    const LRESULT unhandled = MenuBarDialog::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    handled = true;
    if (LRESULT result = 0; HandleListOwnerMessage(list_, IDC_LIST, message, wParam, lParam, result))
        return result;
    if (message == BackupItemMessage) {
        OnItemMessage(wParam);
        return 0;
    }
    handled = baseHandled;
    return unhandled;
}

void BackupMenuDialog::OnInitDialog()
{
    // The order matters: FillList inserts into the control that CreateListControl makes. Without
    // rows there is nothing to choose, so the dialog ends as cancelled.
    if (FAILED(list_.CreateListControl(Window, IDC_LIST, 0)) || FAILED(list_.FillList())) {
        EndDialog(Window, IDCANCEL);
        return;
    }
    SetFocus(list_.ListWindow);
}

bool BackupMenuDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK: {
        // On a Pocket PC, OK closes the dialog, and a row is run by activating it. On other
        // platforms OK runs the selected row, and a negative index, meaning no selection, does
        // nothing.
        if (GetPlatformType() == PlatformPocketPC) {
            EndDialog(Window, IDOK);
            return true;
        }
        const int selected = list_.GetSelectedIndex();
        if (selected >= 0)
            RunOperation(static_cast<BackupOperation>(list_.GetItemData(selected)));
        return true;
    }
    case IDCANCEL:
        EndDialog(Window, IDCANCEL);
        return true;
    default:
        return false;
    }
}

void BackupMenuDialog::OnItemMessage(WPARAM index)
{
    // The comparison is unsigned, so a negative index that was cast to WPARAM becomes a huge
    // number and is refused too. With three rows, 0 to 2 pass.
    if (index >= static_cast<WPARAM>(BackupMenuList::RowCount))
        return;
    RunOperation(static_cast<BackupOperation>(list_.GetItemData(static_cast<int>(index))));
}

void BackupMenuDialog::OnSize()
{
    if (list_.ListWindow)
        LayoutControl(Window, IDC_LIST, LayoutMode::Fill);
}

void BackupMenuDialog::RunOperation(BackupOperation operation)
{
    // Set before the options dialog opens, because that dialog picks its extra option by the
    // operation.
    options_.operation = operation;
    // The job keeps a reference to options_, so it can be built before the flags and the path are
    // known. As a local it is destroyed on every return, and its destructor waits for a worker
    // still returning.
    BackupJob job(options_);
    BackupOptionsDialog optionsDialog(options_);
    if (RunModalDialog(Window, IDD_BACKUP_OPTIONS, optionsDialog) != IDOK)
        return;
    // The choice goes into a local buffer first, so a cancelled file dialog leaves the path of the
    // previous run in options_.
    WCHAR path[PathCapacity] = {};
    if (FAILED(ChooseBackupFile(operation, path)))
        return;
    StringCchCopyW(options_.path, ARRAYSIZE(options_.path), path);

    const INT_PTR ended = job.Run(Window);
    // A failure was reported by the run itself.
    if (job.Failed() || ended != IDOK)
        return;
    // Tested before the cancel request, so a cancelled restore, which also ends with OK, switches
    // to the texts and closes this dialog as well.
    if (operation == BackupOperation::Restore) {
        MailSwitchToAccount(u"SMS", 1);
        EndDialog(Window, IDOK);
        return;
    }
    // A cancelled backup or export holds just part of the messages, so it is not offered for
    // mailing and the list stays open.
    if (job.CancelRequested())
        return;
    if (MessageBoxW(Window, ResourceString(IDS_ASK_MAIL_FILE), App.MainWindow.Settings.AppTitle.get(),
            MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2) != IDYES)
        return;
    // The attachment is the path in options_ itself, which stays in place throughout the call.
    LPCWSTR attachments[] = {options_.path};
    ComposeMail(nullptr, ResourceString(IDS_MAIL_FILE_SUBJECT), ResourceString(IDS_MAIL_FILE_BODY), attachments, 1);
    EndDialog(Window, IDOK);
}

HRESULT BackupMenuDialog::ChooseBackupFile(BackupOperation operation, LPWSTR buffer)
{
    if (!buffer)
        return E_INVALIDARG;
    const bool exporting = operation == BackupOperation::Export;
    WCHAR fileName[FileNameCapacity] = {};
    // The proposed name also appears in the open dialog of a restore, which uses the backup name.
    StringCchCopyW(fileName, FileNameCapacity, exporting ? u"Nimbrel Export.csv" : u"Nimbrel Backup.nbk");

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = Window;
    dialog.lpstrTitle = ResourceString(IDS_CHOOSE_FILE);
    dialog.lpstrInitialDir = nullptr;
    dialog.nFilterIndex = 0;
    dialog.lpstrFile = fileName;
    // One more than the caller's buffer can take. A path of 260 characters fits here with its
    // terminator (261), but not in PathCapacity (260), so the final copy returns an error.
    dialog.nMaxFile = FileNameCapacity;
    dialog.lpstrFilter = exporting ? ExportFilter : BackupFilter;
    dialog.lpstrDefExt = exporting ? u".csv" : u".nbk";

    if (operation == BackupOperation::Restore) {
        OSVERSIONINFOW version{};
        version.dwOSVersionInfoSize = sizeof(version);
        if (!GetVersionExW(&version))
            return E_FAIL;
        if (AsksPathAsText(version)) {
            // A typed path is not checked for existence here; a wrong one makes the mount in
            // BackupVolume::Open fail.
            TextEntryDialog entry(IDS_CHOOSE_FILE, false, DefaultRestorePath);
            if (RunModalDialog(Window, IDD_TEXT_ENTRY, entry) != IDOK)
                return E_FAIL;
            return StringCchCopyW(buffer, PathCapacity, entry.Text());
        }
        dialog.Flags = OFN_FILEMUSTEXIST;
        if (!GetOpenFileNameW(&dialog))
            return E_FAIL;
        return StringCchCopyW(buffer, PathCapacity, fileName);
    }
    // The question about replacing a file has to be asked here, since BackupVolume::Open creates a
    // backup with CREATE_ALWAYS and does not ask.
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&dialog))
        return E_FAIL;
    return StringCchCopyW(buffer, PathCapacity, fileName);
}
