/*
 * Moves the user's choices between options_ and the check boxes. OnInitDialog loads the boxes,
 * OnFolderClicked keeps the OK softkey in step with the two folder boxes, and OnOk writes
 * everything back before ending the dialog. The operation in options_ must be set beforehand,
 * because both loading and saving branch on it.
 */
#include "backup/BackupOptionsDialog.h"

#include "aygshell.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "resources/resource.h"

BackupOptionsDialog::BackupOptionsDialog(BackupOptions& options) : options_(options) {}

BackupOptionsDialog::~BackupOptionsDialog() = default;

LRESULT BackupOptionsDialog::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The base class answers first. Its handled flag is restored at the end for messages not taken
    // here, including commands that OnCommand turns down.
    const LRESULT unhandled = DialogBase::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    handled = true;
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        // TRUE leaves it to the system to put the focus on the first control.
        return TRUE;
    case WM_COMMAND:
        if (OnCommand(wParam))
            return 0;
        break;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    handled = baseHandled;
    return unhandled;
}

void BackupOptionsDialog::OnInitDialog()
{
    MakeFullScreen(Window);
    if (FAILED(CreateMenuBar(Window, App.ResourceLibrary, IDR_MENUBAR_BACKUP_OPTIONS, &menuBar_, false))) {
        EndDialog(Window, IDCANCEL);
        return;
    }
    CheckDlgButton(Window, IDC_INCLUDE_INBOX, options_.includeInbox ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Window, IDC_INCLUDE_SENT, options_.includeSent ? BST_CHECKED : BST_UNCHECKED);
    switch (options_.operation) {
    case BackupOperation::Backup:
        SetDlgItemTextW(Window, IDC_EXTRA_OPTION, ResourceString(IDS_OPTION_DELETE_AFTER));
        CheckDlgButton(Window, IDC_EXTRA_OPTION, options_.deleteAfter ? BST_CHECKED : BST_UNCHECKED);
        break;
    case BackupOperation::Restore:
        SetDlgItemTextW(Window, IDC_EXTRA_OPTION, ResourceString(IDS_OPTION_EMPTY_BEFORE));
        CheckDlgButton(Window, IDC_EXTRA_OPTION, options_.emptyBeforeRestore ? BST_CHECKED : BST_UNCHECKED);
        break;
    // An export shows no third box. OnOk still reads the hidden box, but its default branch does
    // not use the value.
    default:
        ShowWindow(GetDlgItem(Window, IDC_EXTRA_OPTION), SW_HIDE);
        break;
    }
    // Run once by hand, because setting the boxes from code sends no click. With both folders
    // stored as off, OK would otherwise start enabled.
    OnFolderClicked();
}

bool BackupOptionsDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDC_INCLUDE_INBOX:
    case IDC_INCLUDE_SENT:
        OnFolderClicked();
        return true;
    case IDOK:
        OnOk();
        return true;
    case IDCANCEL:
        EndDialog(Window, IDCANCEL);
        return true;
    default:
        return false;
    }
}

void BackupOptionsDialog::OnFolderClicked()
{
    // One folder is enough: inbox off and sent on enables OK, both off greys it.
    SHEnableSoftkey(menuBar_, IDOK, FALSE, Checked(IDC_INCLUDE_INBOX) || Checked(IDC_INCLUDE_SENT));
}

void BackupOptionsDialog::OnOk()
{
    const bool inbox = Checked(IDC_INCLUDE_INBOX);
    const bool sent = Checked(IDC_INCLUDE_SENT);
    // The same rule as for the softkey, checked again because IDOK need not come from that key.
    if (!inbox && !sent)
        return;
    // One box serves two meanings; the operation decides which flag receives it.
    const bool extra = Checked(IDC_EXTRA_OPTION);
    switch (options_.operation) {
    case BackupOperation::Backup:
        options_.deleteAfter = extra;
        break;
    case BackupOperation::Restore:
        // Emptying deletes texts: the user confirms it first, and No keeps
        // the dialog open with nothing changed.
        if (extra && MessageBoxW(Window, ResourceString(IDS_CONFIRM_EMPTY), App.MainWindow.Settings.AppTitle.get(),
                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
        options_.emptyBeforeRestore = extra;
        // A restore never deletes after a backup, so the flag of an earlier run is cleared. The
        // backup branch leaves emptyBeforeRestore alone, which keeps the last restore's choice.
        options_.deleteAfter = FALSE;
        break;
    default:
        // An export has neither option, so both flags are cleared whatever an earlier run left in
        // them.
        options_.deleteAfter = FALSE;
        options_.emptyBeforeRestore = FALSE;
        break;
    }
    // Written after the switch, so that answering No to the warning leaves the folder choices
    // untouched too.
    options_.includeInbox = inbox;
    options_.includeSent = sent;
    EndDialog(Window, IDOK);
}

void BackupOptionsDialog::OnSize()
{
    StretchAcross(Window, {IDC_LABEL1, IDC_EXTRA_OPTION});
}

void BackupOptionsDialog::OnDestroy()
{
    // The handle is still null when the menu bar could not be made and OnInitDialog ended the
    // dialog early.
    if (!menuBar_)
        return;
    DestroyWindow(menuBar_);
    menuBar_ = nullptr;
}

bool BackupOptionsDialog::Checked(int controlId) const
{
    return IsDlgButtonChecked(Window, controlId) == BST_CHECKED;
}
