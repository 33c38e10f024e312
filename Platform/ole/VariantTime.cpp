// Automation dates: calendar fields <-> days since 1899-12-30. The calendar
// is the proleptic Gregorian one from 100-01-01 to 9999-12-31.
#include "oleauto.h"

#include <cmath>

namespace {

constexpr long long SecondsPerDay = 86400;

// Days from 1970-01-01 to a civil date (months 1..12, any day of the month).
constexpr long long DaysFromCivil(long long year, int month, int day)
{
    // The year is taken to start in March, which puts the leap day at its end; January and
    // February count with the year before.
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
    // negative years.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April
    // (m = 1), 61 for May (m = 2).
    const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01.
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    long long year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, using the same March-based years and eras.
constexpr CivilDate CivilFromDays(long long days)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. The era's last day, 146096, gives (146096 -
    // 100 + 4 - 1) / 365 = 399; undivided leap days would make it 400.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

constexpr long long Epoch = DaysFromCivil(1899, 12, 30);
constexpr long long FirstDay = DaysFromCivil(100, 1, 1) - Epoch;
constexpr long long LastDay = DaysFromCivil(9999, 12, 31) - Epoch;
static_assert(FirstDay == -657434 && LastDay == 2958465);

// Rounds down where C++ division rounds towards zero: -1 second belongs to day -1, not day 0. The
// divisor must be positive.
long long FloorDivide(long long value, long long divisor)
{
    const long long quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

}  // namespace

// The day is not checked against the month, so 31 April becomes 1 May and day 0 the last day of
// the month before. Milliseconds and the day of the week are ignored.
INT SystemTimeToVariantTime(LPSYSTEMTIME systemTime, DOUBLE* variantTime)
{
    if (!systemTime || !variantTime)
        return FALSE;
    const SYSTEMTIME& t = *systemTime;
    if (t.wMonth < 1 || t.wMonth > 12 || t.wYear < 100 || t.wYear > 9999)
        return FALSE;
    // Day, hour, minute and second carry over through one count of seconds.
    const long long seconds = (DaysFromCivil(t.wYear, t.wMonth, 1) - Epoch + t.wDay - 1) * SecondsPerDay
        + t.wHour * 3600LL + t.wMinute * 60LL + t.wSecond;
    const long long day = FloorDivide(seconds, SecondsPerDay);
    if (day < FirstDay || day > LastDay)
        return FALSE;
    // The fraction is never negative. 18:00 on 1899-12-29 is -21600 seconds, so day -1 and
    // fraction 0.75, stored as -1.75.
    const double fraction = static_cast<double>(seconds - day * SecondsPerDay) / SecondsPerDay;
    // Before day 0 the whole days count backwards, the time of day forwards.
    *variantTime = day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
    return TRUE;
}

INT VariantTimeToSystemTime(DOUBLE variantTime, LPSYSTEMTIME systemTime)
{
    if (!systemTime || !std::isfinite(variantTime))
        return FALSE;
    // The lower bound is a day below FirstDay because times on that day lie below its whole
    // number: -657434.75 is 18:00 on 100-01-01.
    if (variantTime <= FirstDay - 1.0 || variantTime >= LastDay + 1.0)
        return FALSE;
    // Truncation and the absolute value undo the backward count: -1.75 gives day -1 and 64800
    // seconds, 18:00.
    const double whole = std::trunc(variantTime);
    long long day = static_cast<long long>(whole);
    long long seconds = static_cast<long long>(std::floor(std::fabs(variantTime - whole) * SecondsPerDay + 0.5));
    // Rounding up to midnight moves to the next calendar day, whichever way
    // the whole days count.
    if (seconds >= SecondsPerDay) {
        // For example, -1.999999 rounds to 86400 seconds of day -1 and becomes midnight of day 0.
        seconds -= SecondsPerDay;
        ++day;
    }
    // Checked again because the carry can step past LastDay.
    if (day < FirstDay || day > LastDay)
        return FALSE;
    const CivilDate date = CivilFromDays(day + Epoch);
    SYSTEMTIME& t = *systemTime;
    t.wYear = static_cast<WORD>(date.year);
    t.wMonth = static_cast<WORD>(date.month);
    t.wDay = static_cast<WORD>(date.day);
    // Sunday is 0. The second modulo keeps negative days in range: day -8 gives -2, then 5, a
    // Friday.
    t.wDayOfWeek = static_cast<WORD>(((day + 6) % 7 + 7) % 7);  // day 0 was a Saturday
    t.wHour = static_cast<WORD>(seconds / 3600);
    t.wMinute = static_cast<WORD>(seconds / 60 % 60);
    t.wSecond = static_cast<WORD>(seconds % 60);
    t.wMilliseconds = 0;
    return TRUE;
}
