#include "app/framework/WaitCursor.h"

#include "app/AppGlobals.h"

// FIXME: the window functions (winuser.h) are not part of the platform yet;
// until they are, the cursor cannot be set and both functions do nothing.
// Drop this test once they are.
#if __has_include("winuser.h")
#include "winuser.h"
#define NIMBREL_HAS_CURSORS 1
#endif

HCURSOR BeginWaitCursor()
{
    if (App.RunHidden)
        return nullptr;
#if NIMBREL_HAS_CURSORS
    return SetCursor(LoadCursorW(nullptr, IDC_WAIT));
#else
    return nullptr;
#endif
}

void EndWaitCursor(HCURSOR previous)
{
    if (App.RunHidden)
        return;
#if NIMBREL_HAS_CURSORS
    SetCursor(previous);
#else
    (void)previous;
#endif
}
