// The program's private window messages (WM_USER + n). The missed-call
// notification delivers MissedCallMessage to the main window, so its value
// is fixed by that registration.
#pragma once

#include "windows.h"

// Group list: the composer was opened, end the dialog.
constexpr UINT GroupSentMessage = WM_USER + 1;
// Main window: a call was missed (the platform's notification).
constexpr UINT MissedCallMessage = WM_USER + 2;
// Scheduled list: an item was activated.
constexpr UINT ScheduledItemMessage = WM_USER + 3;
// Backup list: an item was activated.
constexpr UINT BackupItemMessage = WM_USER + 4;
// Scheduled list: the device's time changed.
constexpr UINT TimeChangedMessage = WM_USER + 5;
