// OLE Automation: BSTR texts and automation dates.
#pragma once

#include "objbase.h"
#include "winnls.h"

// A BSTR points at its characters; the 32-bit byte length (without the
// terminator) sits just before them, and a terminator follows them.
typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;

// Days since 1899-12-30 00:00; the fraction is the time of day. Before that
// day the integer part counts backwards while the fraction still counts the
// time of day forwards (-1.25 is 1899-12-29 06:00).
typedef double DATE;

STDAPI_(BSTR) SysAllocString(const OLECHAR* text);
// length characters of text, which may hold zeros; a null text gives a
// zeroed BSTR of that length.
STDAPI_(BSTR) SysAllocStringLen(const OLECHAR* text, UINT length);
STDAPI_(void) SysFreeString(BSTR text);
STDAPI_(UINT) SysStringLen(BSTR text);
STDAPI_(UINT) SysStringByteLen(BSTR text);

// Calendar fields <-> automation date, Gregorian from 100-01-01 to
// 9999-12-31. A month outside 1..12 or a year outside 100..9999 is refused;
// days, hours, minutes and seconds beyond their range carry into the next
// field (30 February is 1 or 2 March), so converting back shows whether the
// fields named a real moment. Milliseconds are ignored. The way back rounds
// to the second and fills in the weekday. Both return TRUE or FALSE.
STDAPI_(INT) SystemTimeToVariantTime(LPSYSTEMTIME systemTime, DOUBLE* variantTime);
STDAPI_(INT) VariantTimeToSystemTime(DOUBLE variantTime, LPSYSTEMTIME systemTime);

#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)

// The date as text in the locale's short date format and its time format:
// the time alone for day 0 (1899-12-30, a value with no date), the date
// alone at midnight, otherwise both separated by a space. VAR_TIMEVALUEONLY
// or VAR_DATEVALUEONLY pick one part. A value outside the calendar or an
// unknown locale gives E_INVALIDARG; the BSTR is the caller's to free.
STDAPI VarBstrFromDate(DATE date, LCID locale, ULONG flags, BSTR* out);
