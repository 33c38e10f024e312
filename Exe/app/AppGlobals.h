// The process-wide record of the program: what every part of it may need to
// know about the running process. It is a static object, constructed before
// WinMain runs and alive until the process ends.
#pragma once

#include "app/MainWindow.h"
#include "windows.h"

struct AppGlobals {
    // The executable: source of the program icon.
    HINSTANCE Instance = nullptr;
    // NimbrelRes.dll, loaded as a data file: every dialog, menu bar, string,
    // icon and the accelerator table.
    HMODULE ResourceLibrary = nullptr;
    // The window message registered as "Nimbrel.ScheduledSMS".
    UINT ScheduledRunMessage = 0;
    // The command line is exactly "AppRunAtTime".
    bool ScheduledRunStart = false;
    // The process runs without a visible user interface (a scheduled run or a
    // missed call): no wait cursor, no hints, no settings written back.
    bool RunHidden = false;
    // The main window; its window is the target of posted close requests.
    ::MainWindow MainWindow;
};

extern AppGlobals App;
