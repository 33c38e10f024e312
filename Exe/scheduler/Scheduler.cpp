#include "scheduler/Scheduler.h"

#include "app/AppGlobals.h"

HRESULT ProcessScheduledRun()
{
    // Decided before the run, so that whatever happens during it the hidden
    // process still ends.
    const bool closeAfterwards = App.RunHidden || App.MainWindow.Settings.AutoExit;

    // FIXME: the run itself is missing and comes with the scheduled-message
    // store and the scheduler: load the stored messages, find the one due in
    // the current minute and send it to each recipient, then wait 5000 ms
    // and register the next wake-up. Until then the run finds nothing to do.
    const HRESULT result = S_OK;

    if (closeAfterwards)
        PostMessageW(App.MainWindow.Window, WM_CLOSE, 0, 0);
    return result;
}
