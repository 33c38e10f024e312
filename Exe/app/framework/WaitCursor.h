// The wait cursor around operations that make the user wait. Hidden runs
// never show it.
#pragma once

#include "windows.h"

// Shows the wait cursor and returns the cursor it replaced; in hidden runs it
// does nothing and returns null.
HCURSOR BeginWaitCursor();

// Puts back the cursor BeginWaitCursor returned; nothing in hidden runs.
void EndWaitCursor(HCURSOR previous);

// The wait cursor for the lifetime of the object: shown when it is made,
// restored when it goes, whichever way the scope is left.
class WaitCursor {
public:
    WaitCursor() : previous_(BeginWaitCursor()) {}
    ~WaitCursor() { EndWaitCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};
