// InitCommonControls and InitCommonControlsEx: the classes are registered
// when the platform loads, so these only check the request and register again
// what a program may have unregistered.
#include "winbase.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"
#include "commctrl.h"

#include "controls/ControlClasses.h"

void WINAPI InitCommonControls(void)
{
    nimbrel::controls::EnsureControlClasses();
}

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return nimbrel::controls::EnsureControlClasses() ? TRUE : FALSE;
}
