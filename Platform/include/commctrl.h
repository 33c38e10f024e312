// Common controls: the control classes beyond the basic window classes and
// the notifications they send their parents. The list view with its image
// lists and the date-time picker are declared in their own headers.
#pragma once

#include "windef.h"
#include "winuser.h"
#include "nimbrel/winuser_ownerdraw.h"

#ifndef WINCOMMCTRLAPI
#define WINCOMMCTRLAPI EXTERN_C NIMBREL_API
#endif

// Notification codes every common control may send.
#define NM_FIRST (0U - 0U)
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)

#include "nimbrel/commctrl_listview.h"
#include "nimbrel/commctrl_datetime.h"
