// What the controls need to know of the dialog manager's own state: whether
// a window is a dialog, and the template id automation shows for the
// platform's own dialogs (message boxes, file dialogs), which are made from
// templates in memory.
#pragma once

#include "winbase.h"
#include "winuser.h"

namespace nimbrel::controls {

// The fixed template ids of the platform's dialogs, as `ui tree` shows them
// and `ui wait --dialog` waits for them. The services above the controls
// (contacts, the message store) take theirs from here too, so that no two
// platform screens share an id.
inline constexpr WORD kMessageBoxTemplateId = 0x7F01;
inline constexpr WORD kOpenFileTemplateId = 0x7F02;
inline constexpr WORD kSaveFileTemplateId = 0x7F03;
// ChooseContact's list of contacts.
inline constexpr WORD kContactChooserTemplateId = 0x7F04;
// The progress screen of IMAPIFolder::EmptyFolder with FOLDER_DIALOG.
inline constexpr WORD kFolderProgressTemplateId = 0x7F05;

bool IsDialogWindow(HWND hwnd);
// False for a window that is not a dialog of this process.
bool SetDialogTemplateId(HWND dialog, WORD id);

// The Action key on a control that has no use for it confirms the dialog it
// is in, as the dialog's OK (WM_COMMAND IDOK, from no control).
void ConfirmDialogOf(HWND control);

}  // namespace nimbrel::controls
