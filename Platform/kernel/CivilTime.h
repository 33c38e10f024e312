// Calendar arithmetic of the proleptic Gregorian calendar, shared by the time
// functions, the time zones and the date formats. Moments are counted in
// seconds or microseconds since 1970-01-01 00:00 (UTC or local, as the caller
// says); FILETIME ticks are 100 ns since 1601-01-01.
#pragma once

#include <cstdint>

#include "windef.h"

namespace nimbrel::kernel {

constexpr std::int64_t MicrosPerSecond = 1'000'000;
constexpr std::int64_t SecondsPerDay = 86'400;
constexpr std::int64_t TicksPerMicro = 10;
// FILETIME ticks from 1601-01-01 to 1970-01-01.
constexpr std::int64_t TicksAt1970 = 116'444'736'000'000'000LL;

bool IsLeapYear(std::int64_t year);
// 28 to 31; 0 for a month outside 1-12.
int DaysInMonth(std::int64_t year, int month);

// Days since 1970-01-01 of a date (month 1-12, day 1-31; not checked).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};
CivilDate CivilFromDays(std::int64_t days);
// 0 = Sunday ... 6 = Saturday.
int WeekdayFromDays(std::int64_t days);

// True when the date fields form a real day (year 1-30827).
bool IsValidDate(const SYSTEMTIME& fields);
// True when hour, minute, second and milliseconds are in range.
bool IsValidTimeOfDay(const SYSTEMTIME& fields);

// Calendar fields (date and time checked, years 1601-30827 as FILETIME can
// hold) to microseconds since 1970; false for impossible fields.
bool FieldsToMicros(const SYSTEMTIME& fields, std::int64_t& micros);
// Microseconds since 1970 to calendar fields with the weekday.
SYSTEMTIME MicrosToFields(std::int64_t micros);

// FILETIME <-> ticks since 1601 (a FILETIME is two 32-bit halves).
std::int64_t TicksOf(const FILETIME& fileTime);
FILETIME FileTimeOf(std::int64_t ticks);
// Ticks since 1601 <-> microseconds since 1970 (whole microseconds; ticks
// below a microsecond are dropped toward the past).
std::int64_t MicrosFromTicks(std::int64_t ticks);
std::int64_t TicksFromMicros(std::int64_t micros);

// Floor division and modulo for negative moments.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
constexpr std::int64_t FloorMod(std::int64_t a, std::int64_t b)
{
    return a - FloorDiv(a, b) * b;
}

}  // namespace nimbrel::kernel
