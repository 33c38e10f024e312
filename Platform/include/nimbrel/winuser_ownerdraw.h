// Control notifications: the header that starts every WM_NOTIFY. Included
// by commctrl.h.
#pragma once

#include "windef.h"

// The header of every WM_NOTIFY; the control's own structure follows it.
typedef struct tagNMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
} NMHDR, *LPNMHDR;
