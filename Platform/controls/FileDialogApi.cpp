// GetOpenFileNameW, GetSaveFileNameW and CommDlgExtendedError.
#include "winbase.h"
#include "winuser.h"
#include "commdlg.h"

#include "controls/FileDialog.h"
#include "kernel/ApiGuard.h"

namespace {

// The error of the last common dialog on each thread.
thread_local DWORD lastDialogError = 0;

// Both entry points end up here, differing only in the kind they pass. The request is checked
// before a dialog is built from it, and the catch-all turns an exception into an error code and
// FALSE, so none reaches the calling program.
BOOL RunFileDialog(LPOPENFILENAMEW request, nimbrel::controls::FileDialog::Kind kind)
{
    // Cleared before the checks, so a cancelled dialog reads as 0 and not as the code an earlier
    // call left behind.
    lastDialogError = 0;
    try {
        if (!request || request->lStructSize != sizeof(OPENFILENAMEW)) {
            lastDialogError = CDERR_STRUCTSIZE;
            return FALSE;
        }
        if (!request->lpstrFile || request->nMaxFile == 0) {
            lastDialogError = CDERR_INITIALIZATION;
            return FALSE;
        }
        // A null owner is accepted; only a handle that names no window is refused.
        if (request->hwndOwner && !IsWindow(request->hwndOwner)) {
            lastDialogError = CDERR_DIALOGFAILURE;
            return FALSE;
        }
        nimbrel::controls::FileDialog dialog(*request, kind);
        DWORD error = 0;
        const BOOL chosen = dialog.Run(&error);
        lastDialogError = error;
        return chosen;
    } catch (...) {
        constexpr nimbrel::kernel::FailureCodes<DWORD> dialogErrors{
            CDERR_MEMALLOCFAILURE, CDERR_DIALOGFAILURE, CDERR_DIALOGFAILURE};
        lastDialogError = nimbrel::kernel::CurrentFailure(dialogErrors);
    }
    return FALSE;
}

}  // namespace

BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW ofn)
{
    return RunFileDialog(ofn, nimbrel::controls::FileDialog::Kind::Open);
}

BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW ofn)
{
    return RunFileDialog(ofn, nimbrel::controls::FileDialog::Kind::Save);
}

// Reading does not clear the code: it stands until the same thread opens another file dialog.
DWORD WINAPI CommDlgExtendedError(void)
{
    return lastDialogError;
}
