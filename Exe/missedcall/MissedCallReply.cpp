#include "missedcall/MissedCallReply.h"

#include "app/AppGlobals.h"
#include "app/framework/ModalDialog.h"
#include "missedcall/MissedCallDialog.h"
#include "resources/resource.h"

HRESULT OpenMissedCallReply(HWND mainWindow)
{
    const Settings& settings = App.MainWindow.Settings;
    if (!settings.AREnable || !settings.ARMsg || !*settings.ARMsg.get())
        return E_FAIL;

    // What the dialog did (sent, cancelled, refused the caller) is its own
    // business: the main window only needs to know that a call was dealt with.
    MissedCallDialog dialog(settings);
    RunModalDialog(mainWindow, IDD_REPLY, dialog);
    return S_OK;
}
