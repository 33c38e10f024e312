// The program's entry point.
#include "app/AppGlobals.h"
#include "windows.h"

// FIXME: start-up is still missing: registering "Nimbrel.ScheduledSMS", the
// run mode from the command line, the single-instance check and the hand-over
// of a scheduled run, COM and the common controls, loading NimbrelRes.dll,
// the settings, the main window and its message loop, and the shutdown. They
// come with the main window; until then the program ends at once with 0.
extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand)
{
    (void)previous;
    (void)commandLine;
    (void)showCommand;
    App.Instance = instance;
    return 0;
}
