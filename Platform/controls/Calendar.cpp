/*
 * Converts dates to day numbers and back, and builds weekdays and day steps on that. AddDays goes
 * through both conversions, so month ends and leap years need no cases of their own. The
 * conversions do not check their input; IsValidTime does that for callers.
 */
#include "controls/Calendar.h"

#include <tuple>

namespace nimbrel::controls {
namespace {

// Days since 1 January 1970 of a proleptic Gregorian date, and back (the
// era-based algorithm: exact for every year of the picker's range).
long long DaysFromCivil(int year, int month, int day)
{
    // Years are counted from March, which puts the leap day at the end: January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    // (153 * m + 2) / 5 is the number of days before month m, with March as 0: April gives 155 / 5
    // = 31.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long long days, int& year, int& month, int& day)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // The corrections take out leap days before the division: day 1460, a 29 February, gives 1459
    // / 365 = 3 and stays in year 3.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthPart = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * monthPart + 2) / 5 + 1);
    month = int(monthPart < 10 ? monthPart + 3 : monthPart - 9);
    year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return days[month - 1];
}

int DayOfWeek(int year, int month, int day)
{
    // 1 January 1970 was a Thursday.
    const long long days = DaysFromCivil(year, month, day);
    // The remainder is negative before 1970, hence the + 7: day -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    return int(((days % 7) + 7 + 4) % 7);
}

bool IsValidTime(const SYSTEMTIME& time)
{
    if (time.wYear < 1601 || time.wYear > 9999 || time.wMonth < 1 || time.wMonth > 12)
        return false;
    if (time.wDay < 1 || time.wDay > DaysInMonth(time.wYear, time.wMonth))
        return false;
    return time.wHour < 24 && time.wMinute < 60 && time.wSecond < 60 && time.wMilliseconds < 1000;
}

int CompareTimes(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    const auto key = [](const SYSTEMTIME& t) {
        return std::make_tuple(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    };
    if (key(a) < key(b))
        return -1;
    return key(b) < key(a) ? 1 : 0;
}

// The result is not held to the range of IsValidTime: one day after 31 December 9999 falls in the
// year 10000.
SYSTEMTIME AddDays(const SYSTEMTIME& time, int days)
{
    int year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(DaysFromCivil(time.wYear, time.wMonth, time.wDay) + days, year, month, day);
    SYSTEMTIME result = time;
    result.wYear = WORD(year);
    result.wMonth = WORD(month);
    result.wDay = WORD(day);
    result.wDayOfWeek = WORD(DayOfWeek(year, month, day));
    return result;
}

void Normalize(SYSTEMTIME& time)
{
    time.wDayOfWeek = WORD(DayOfWeek(time.wYear, time.wMonth, time.wDay));
    time.wMilliseconds = 0;
}

}  // namespace nimbrel::controls
