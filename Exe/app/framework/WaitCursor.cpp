/*
 * Swaps the cursor through SetCursor, whose return value lets nested waits unwind in reverse
 * order.
 */
#include "app/framework/WaitCursor.h"

#include "app/AppGlobals.h"

HCURSOR BeginWaitCursor()
{
    if (App.RunHidden)
        return nullptr;
    return SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void EndWaitCursor(HCURSOR previous)
{
    if (App.RunHidden)
        return;
    SetCursor(previous);
}
