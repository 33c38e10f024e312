// The wait cursor for the length of a call into the platform's own
// applications: shown on construction, the cursor it replaced restored on
// destruction.
#pragma once

#include "windows.h"

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_ = nullptr;
};
