// Running a dialog of the resource library modally.
#pragma once

#include "app/framework/DialogBase.h"
#include "windows.h"

// Runs dialog template `templateId` of the resource library modally, owned by
// `owner`, with `dialog` bound to it through DialogProcThunk. The dialog's
// result (what it passed to EndDialog); -1 when the template cannot be found
// or the dialog cannot be made.
INT_PTR RunModalDialog(HWND owner, UINT templateId, DialogBase& dialog);
