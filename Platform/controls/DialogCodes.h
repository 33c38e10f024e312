// The WM_GETDLGCODE answers the controls of this area give, for builds in
// which the dialog manager's header does not declare them yet.
#pragma once

#include "winuser.h"

#ifndef DLGC_WANTARROWS
#define DLGC_WANTARROWS 0x0001
#endif
#ifndef DLGC_WANTCHARS
#define DLGC_WANTCHARS 0x0080
#endif
