#include "missedcall/MissedCallReply.h"

#include "app/AppGlobals.h"

HRESULT OpenMissedCallReply(HWND mainWindow)
{
    const Settings& settings = App.MainWindow.Settings;
    if (!settings.AREnable || !settings.ARMsg || !*settings.ARMsg.get())
        return E_FAIL;

    // FIXME: the reply dialog (template 604) is missing and comes with the
    // missed-call reply: it reads the caller from the phone state, counts
    // down ARWarn seconds and sends ARMsg. Until then nothing is shown.
    (void)mainWindow;
    return S_OK;
}
