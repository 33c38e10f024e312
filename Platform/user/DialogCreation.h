// Making a dialog from a parsed template: the dialog window (its own class
// or the platform's "Dialog" class), its font and dialog units, a control
// for every item (by class name or predefined atom) with WM_SETFONT, and
// WM_INITDIALOG, after which the focus goes to the first WS_TABSTOP control
// unless the dialog procedure answered FALSE.
#pragma once

#include "winuser.h"

#include "resources/Templates.h"

namespace nimbrel::user {

struct DialogRequest {
    HINSTANCE instance = nullptr;
    HWND owner = nullptr;
    DLGPROC proc = nullptr;
    LPARAM param = 0;
    bool modal = false;
    WORD templateId = 0;
};

// Null (the window gone again) when the template names a class that is not
// registered (ERROR_CANNOT_FIND_WND_CLASS) or a window cannot be made.
HWND CreateDialogFromTemplate(const resources::DialogTemplate& dialogTemplate, const DialogRequest& request);

// True once EndDialog was called for the dialog (or it is gone).
bool DialogEnded(HWND dialog, INT_PTR* result);

// The template of a resource of the module, or of bytes in memory (bounded
// by the resource holding them when they lie in one). Nothing (with the
// error set) when it cannot be found or read.
std::optional<resources::DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCWSTR name);
std::optional<resources::DialogTemplate> ReadDialogTemplate(LPCDLGTEMPLATEW bytes);

}  // namespace nimbrel::user
