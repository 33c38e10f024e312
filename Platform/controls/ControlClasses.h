// The window classes of the controls. Each control file declares one
// ControlClass object: the class is registered for the whole process when the
// platform is loaded, and InitCommonControls registers again whatever a
// program has unregistered since.
#pragma once

#include "winbase.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"
#include "commctrl.h"

namespace nimbrel::controls {

class ControlClass {
public:
    // Every control window keeps a pointer to its object in its first extra
    // bytes; `extraBytes` is the class's total.
    ControlClass(const char16_t* name, WNDPROC proc, UINT style = CS_GLOBALCLASS | CS_DBLCLKS,
        int extraBytes = sizeof(void*));
};

// Registers every control class that is not registered; false when one
// cannot be (the error in GetLastError).
bool EnsureControlClasses();

// True for a window of one of the control classes.
bool IsControlWindow(HWND hwnd);

}  // namespace nimbrel::controls
