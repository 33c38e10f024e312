// Gregorian calendar arithmetic on SYSTEMTIME fields, for the date-time
// picker: day counts, weekdays, comparison and moving by whole days.
#pragma once

#include "windef.h"

namespace nimbrel::controls {

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 0 for Sunday to 6 for Saturday, as SYSTEMTIME counts them.
int DayOfWeek(int year, int month, int day);

// The fields are a real date and time of the years 1601 to 9999.
bool IsValidTime(const SYSTEMTIME& time);

// Negative, 0 or positive as `a` is earlier than, equal to or later than
// `b`, to the second (milliseconds and the weekday are ignored).
int CompareTimes(const SYSTEMTIME& a, const SYSTEMTIME& b);

// The same time of day `days` days later (earlier for a negative count);
// the weekday field follows.
SYSTEMTIME AddDays(const SYSTEMTIME& time, int days);

// Sets the weekday field from the date and clears the milliseconds.
void Normalize(SYSTEMTIME& time);

}  // namespace nimbrel::controls
