// Common controls: the date-time picker ("SysDateTimePick32"). It shows a
// date and/or time as a picture format made of fields, edited field by field
// with the keypad. Included by commctrl.h.
#pragma once

#include "windef.h"
#include "winuser.h"
#include "nimbrel/winuser_ownerdraw.h"

#define DATETIMEPICK_CLASSW u"SysDateTimePick32"
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSW

// Styles. Without DTM_SETFORMATW the picker shows the locale's short date
// (the default), its long date, or its time format.
#define DTS_UPDOWN 0x0001
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
#define DTS_SHORTDATECENTURYFORMAT 0x000C
#define DTS_TIMEFORMAT 0x0009
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020

// Messages.
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
#define DTM_GETRANGE (DTM_FIRST + 3)
#define DTM_SETRANGE (DTM_FIRST + 4)
#define DTM_SETFORMATW (DTM_FIRST + 50)
#define DTM_SETFORMAT DTM_SETFORMATW

// Results of DTM_GETSYSTEMTIME and the kinds of DTM_SETSYSTEMTIME.
#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

// DTM_SETRANGE / DTM_GETRANGE: which of the two times (minimum, maximum) count.
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002

// Notifications.
#define DTN_FIRST (0U - 760U)
#define DTN_LAST (0U - 799U)
#define DTN_DATETIMECHANGE (DTN_FIRST + 1)

// Sent after every change the user makes (not for DTM_SETSYSTEMTIME).
typedef struct tagNMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags;  // GDT_VALID or GDT_NONE
    SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

// The message helpers, as functions so that a result may be left unused.
inline DWORD DateTime_GetSystemtime(HWND w, SYSTEMTIME* time)
{
    return (DWORD)SendMessageW(w, DTM_GETSYSTEMTIME, 0, (LPARAM)time);
}
inline BOOL DateTime_SetSystemtime(HWND w, DWORD kind, const SYSTEMTIME* time)
{
    return (BOOL)SendMessageW(w, DTM_SETSYSTEMTIME, (WPARAM)kind, (LPARAM)time);
}
// times points at two: the minimum and the maximum.
inline DWORD DateTime_GetRange(HWND w, SYSTEMTIME* times)
{
    return (DWORD)SendMessageW(w, DTM_GETRANGE, 0, (LPARAM)times);
}
inline BOOL DateTime_SetRange(HWND w, DWORD which, const SYSTEMTIME* times)
{
    return (BOOL)SendMessageW(w, DTM_SETRANGE, (WPARAM)which, (LPARAM)times);
}
inline BOOL DateTime_SetFormat(HWND w, LPCWSTR format)
{
    return (BOOL)SendMessageW(w, DTM_SETFORMATW, 0, (LPARAM)format);
}
