// Calendar fields written as "YYYY-MM-DD HH:MM:SS[.mmm]" for readable case tables.
#pragma once

#include <cstdio>
#include <string>

#include "windows.h"

namespace nimbrel::test {

// Fields missing from the text stay zero, such as the milliseconds, and the weekday is not worked
// out. Ranges are not checked, so "2025-02-30" comes through unchanged and can be used to test how
// a function refuses it.
inline SYSTEMTIME Fields(const char* text)
{
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    std::sscanf(text, "%u-%u-%u %u:%u:%u.%u", &year, &month, &day, &hour, &minute, &second, &millis);
    SYSTEMTIME fields{};
    fields.wYear = static_cast<WORD>(year);
    fields.wMonth = static_cast<WORD>(month);
    fields.wDay = static_cast<WORD>(day);
    fields.wHour = static_cast<WORD>(hour);
    fields.wMinute = static_cast<WORD>(minute);
    fields.wSecond = static_cast<WORD>(second);
    fields.wMilliseconds = static_cast<WORD>(millis);
    return fields;
}

// Leaves out milliseconds and weekday, so tests that care about those compare them separately.
inline std::string Text(const SYSTEMTIME& fields)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", fields.wYear, fields.wMonth, fields.wDay,
                  fields.wHour, fields.wMinute, fields.wSecond);
    return text;
}

// The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
inline ULONGLONG Ticks(const FILETIME& fileTime)
{
    return (static_cast<ULONGLONG>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}

// The inverse of Ticks, low half first as the structure declares it.
inline FILETIME FileTime(ULONGLONG ticks)
{
    return {static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace nimbrel::test
