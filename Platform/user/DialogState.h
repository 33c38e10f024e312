// What the dialog manager keeps for a dialog window: its procedure, the
// DWL_ slots, the modal run's end and result, the font of its controls and
// the control that had the focus when it was last deactivated.
#pragma once

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace nimbrel::user {

struct DialogState {
    DLGPROC proc = nullptr;
    LONG_PTR msgResult = 0;   // DWL_MSGRESULT
    LONG_PTR user = 0;        // DWL_USER
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HFONT font = nullptr;
    bool ownsFont = false;
    SIZE baseUnits{4, 8};     // of the font: one dialog unit is a quarter / an eighth of them
    HWND lastFocus = nullptr;
    WORD templateId = 0;      // the resource id of the template, when it came from one
};

}  // namespace nimbrel::user
