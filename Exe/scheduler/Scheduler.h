// Sending the scheduled texts that are due, and the platform wake-up that
// starts the program for the next one.
#pragma once

#include "windows.h"

// The scheduled run: sends the text due now, registers the wake-up for the
// next one and closes the program afterwards when it runs hidden or AutoExit
// is set. Called while the main window is created in a start for a scheduled
// run, and when the running instance receives the scheduled-run message.
HRESULT ProcessScheduledRun();
