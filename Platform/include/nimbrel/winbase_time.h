// Kernel functions: time. Included by winbase.h.
//
// Every function reads the device clock and the device time zone. A FILETIME
// counts 100-nanosecond intervals since 1601-01-01 00:00 UTC (or, for a
// "local" FILETIME, since that moment in local time); a SYSTEMTIME holds the
// calendar fields of a moment in the Gregorian calendar.
#pragma once

#include "windef.h"

#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2
#define TIME_ZONE_ID_INVALID ((DWORD)0xFFFFFFFF)

// The zone as the platform describes it: UTC = local time + Bias (minutes),
// plus StandardBias or DaylightBias while that period is in force. The two
// dates give the transitions: wYear 0 means a yearly rule (wDay 1-5 is the
// week of the month, 5 the last, wDayOfWeek the weekday, 0 = Sunday); a
// nonzero wYear is that year's transition as a plain date. wMonth 0 means the
// zone keeps no daylight saving time.
typedef struct _TIME_ZONE_INFORMATION {
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

// The current UTC time / local time of the device.
WINBASEAPI void WINAPI GetSystemTime(LPSYSTEMTIME systemTime);
WINBASEAPI void WINAPI GetLocalTime(LPSYSTEMTIME localTime);

// Set the device clock, from UTC fields or from local fields of the device's
// zone. The weekday field is ignored. Impossible fields: FALSE with
// ERROR_INVALID_PARAMETER.
WINBASEAPI BOOL WINAPI SetSystemTime(const SYSTEMTIME* systemTime);
WINBASEAPI BOOL WINAPI SetLocalTime(const SYSTEMTIME* localTime);

// Calendar fields to a FILETIME: years 1601-30827, real dates and times only
// (the weekday field is ignored); otherwise FALSE with ERROR_INVALID_PARAMETER.
WINBASEAPI BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
// A FILETIME (below 2^63) to calendar fields with the weekday.
WINBASEAPI BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);

// UTC to local and back with the offset the device's zone has at that
// moment, daylight saving time included. A local time in the hour skipped in
// spring and one in the hour repeated in autumn are both read as standard
// time: 02:30 on the spring day of Europe/Berlin is 01:30 UTC (03:30 summer
// time), 02:30 on the autumn day is 01:30 UTC (the second 02:30).
WINBASEAPI BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
WINBASEAPI BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);

// -1, 0 or 1 as the first time is earlier than, equal to or later than the second.
WINBASEAPI LONG WINAPI CompareFileTime(const FILETIME* fileTime1, const FILETIME* fileTime2);

// Describes the device's zone and tells which period is in force now:
// TIME_ZONE_ID_STANDARD or TIME_ZONE_ID_DAYLIGHT, or TIME_ZONE_ID_UNKNOWN for
// a zone without daylight saving time.
WINBASEAPI DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION timeZoneInformation);
