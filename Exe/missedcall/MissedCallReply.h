// The reply to a missed call: the dialog that shows who called, counts down
// a warning period and sends the configured text.
#pragma once

#include "windows.h"

// Runs the reply dialog owned by the main window when replies are on and a
// reply text is set, and returns 0 whatever the dialog did; E_FAIL, showing
// nothing, otherwise.
HRESULT OpenMissedCallReply(HWND mainWindow);
