/*
 * Converts between calendar fields, FILETIME ticks and a signed count from 1970, with a day number
 * as the link between dates and moments. FieldsToMicros checks the fields, gets the day number
 * from DaysFromCivil and adds the time of day. MicrosToFields goes back by splitting off whole
 * days for CivilFromDays and WeekdayFromDays. Floor division throughout keeps moments before 1970
 * on the right day. The functions share no changing state and can be called in any order.
 */
#include "kernel/CivilTime.h"

namespace nimbrel::kernel {

bool IsLeapYear(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int64_t year, int month)
{
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, which month - 1 would otherwise leave.
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return Days[month - 1];
}

// The days-from-civil algorithm: years counted from March, so the leap day
// is the last day of the counted year, in eras of 400 years.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    // January and February belong to the counted year that began the March before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    // March to July have 153 days, a pattern that repeats, so the fraction gives the days before a
    // month: for 1 April, (153 * 1 + 2) / 5 = 31.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

CivilDate CivilFromDays(std::int64_t days)
{
    days += 719'468;
    const std::int64_t era = FloorDiv(days, 146'097);
    const std::int64_t dayOfEra = days - era * 146'097;
    // Takes out the leap days before dividing by 365. On an era's last day, 146096 - 100 + 4 - 1 =
    // 145999 gives year 399; without the last term it would be 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula: day 30 gives 0 (March), day 31 gives 1 (April).
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

int WeekdayFromDays(std::int64_t days)
{
    // 1970-01-01 was a Thursday.
    return static_cast<int>(FloorMod(days + 4, 7));
}

bool IsValidDate(const SYSTEMTIME& fields)
{
    if (fields.wYear < 1 || fields.wYear > 30827)
        return false;
    if (fields.wMonth < 1 || fields.wMonth > 12)
        return false;
    return fields.wDay >= 1 && fields.wDay <= DaysInMonth(fields.wYear, fields.wMonth);
}

bool IsValidTimeOfDay(const SYSTEMTIME& fields)
{
    return fields.wHour < 24 && fields.wMinute < 60 && fields.wSecond < 60 && fields.wMilliseconds < 1000;
}

bool FieldsToMicros(const SYSTEMTIME& fields, std::int64_t& micros)
{
    // IsValidDate accepts years from 1, so the 1601 limit is tested here. On failure micros is
    // left unchanged; wDayOfWeek is ignored.
    if (fields.wYear < 1601 || !IsValidDate(fields) || !IsValidTimeOfDay(fields))
        return false;
    const std::int64_t days = DaysFromCivil(fields.wYear, fields.wMonth, fields.wDay);
    const std::int64_t seconds = days * SecondsPerDay + fields.wHour * 3600 + fields.wMinute * 60 + fields.wSecond;
    micros = seconds * MicrosPerSecond + fields.wMilliseconds * 1000;
    return true;
}

SYSTEMTIME MicrosToFields(std::int64_t micros)
{
    // For micros = -1 this gives second -1, day -1 and second of day 86399: 1969-12-31
    // 23:59:59.999.
    const std::int64_t seconds = FloorDiv(micros, MicrosPerSecond);
    const std::int64_t days = FloorDiv(seconds, SecondsPerDay);
    const std::int64_t secondOfDay = seconds - days * SecondsPerDay;
    const CivilDate date = CivilFromDays(days);
    SYSTEMTIME fields{};
    fields.wYear = static_cast<WORD>(date.year);
    fields.wMonth = static_cast<WORD>(date.month);
    fields.wDay = static_cast<WORD>(date.day);
    fields.wDayOfWeek = static_cast<WORD>(WeekdayFromDays(days));
    fields.wHour = static_cast<WORD>(secondOfDay / 3600);
    fields.wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
    fields.wSecond = static_cast<WORD>(secondOfDay % 60);
    fields.wMilliseconds = static_cast<WORD>((micros - seconds * MicrosPerSecond) / 1000);
    return fields;
}

std::int64_t TicksOf(const FILETIME& fileTime)
{
    // The high half is widened first, since a 32-bit value can't be shifted by 32.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(fileTime.dwHighDateTime) << 32) |
                                     fileTime.dwLowDateTime);
}

FILETIME FileTimeOf(std::int64_t ticks)
{
    const auto bits = static_cast<std::uint64_t>(ticks);
    return {static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

std::int64_t MicrosFromTicks(std::int64_t ticks)
{
    return FloorDiv(ticks - TicksAt1970, TicksPerMicro);
}

std::int64_t TicksFromMicros(std::int64_t micros)
{
    return micros * TicksPerMicro + TicksAt1970;
}

}  // namespace nimbrel::kernel
