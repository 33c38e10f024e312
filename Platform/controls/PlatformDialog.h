// What the platform's own dialogs (the message box, the file dialogs, the
// contact chooser, the folder progress screen) share: each is made from a
// template in memory with its object as the dialog's parameter, fills the
// screen between the caption and the soft-key bar, and makes its own fonts.
#pragma once

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace nimbrel::controls {

// The object behind a dialog procedure's calls: kept in DWLP_USER from
// WM_INITDIALOG on, null for the messages that come before it.
template <typename Dialog>
Dialog* DialogObject(HWND dialog, UINT message, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    return reinterpret_cast<Dialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Moves the dialog over the screen's whole client area and gives it the
// template id that automation shows for it (DialogAccess.h); returns that
// area in screen coordinates.
RECT FillClientArea(HWND dialog, WORD templateId);

// A font `height` pixels high (already scaled to the screen) of `weight`;
// the caller owns it.
HFONT MakeFont(int height, LONG weight);

}  // namespace nimbrel::controls
