/*
 * Keeps moments as OLE dates and calculates with them. Before day 0 the raw value does not grow
 * with time, so comparisons, differences and sums first pass it through Continuous, and a sum
 * returns through FromContinuous. The status gates these operations: an operand that is not valid
 * gives false or an invalid result, except that two nulls are equal. Calendar fields become a
 * valid value only after a round trip through the platform's conversion.
 */
#include "app/DateTime.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The day count that grows with time: before day 0 the value's fraction
// counts forwards while its integer part counts backwards, so -1.25
// (1899-12-29 06:00) becomes -0.75.
double Continuous(double value)
{
    if (value >= 0)
        return value;
    // ceil cuts toward zero: -1.25 gives day -1 and a rest of -0.25, which is subtracted so that
    // it adds time. Values between -1 and 0 land on day 0, so -0.5 and 0.5 both mean its noon.
    const double day = std::ceil(value);
    return day - (value - day);
}

double FromContinuous(double days)
{
    if (days >= 0)
        return days;
    // The inverse step: -0.75 has the floor -1 and lies 0.25 past it, which gives -1 - 0.25 =
    // -1.25.
    const double day = std::floor(days);
    return day + (day - days);
}

// Checked before the casts to WORD, which would wrap: year 67560 would turn into 2024.
bool IsWord(int field)
{
    return field >= 0 && field <= 0xFFFF;
}

}  // namespace

DateTime::DateTime(double value) : value_(value), status_(DateTimeStatus::Valid)
{
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Set first, so that each early return leaves an invalid object with value 0.
    status_ = DateTimeStatus::Invalid;
    const int fields[] = {year, month, day, hour, minute, second};
    for (const int field : fields) {
        if (!IsWord(field))
            return;
    }
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    double value = 0;
    if (!SystemTimeToVariantTime(&time, &value))
        return;
    // The conversion carries fields beyond their range into the next one;
    // only fields that come back unchanged name a real moment.
    SYSTEMTIME back{};
    if (!VariantTimeToSystemTime(value, &back))
        return;
    if (back.wYear != time.wYear || back.wMonth != time.wMonth || back.wDay != time.wDay ||
        back.wHour != time.wHour || back.wMinute != time.wMinute || back.wSecond != time.wSecond)
        return;
    value_ = value;
    status_ = DateTimeStatus::Valid;
}

DateTime::DateTime(const SYSTEMTIME& time)
    : DateTime(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond)
{
}

DateTime DateTime::FromStored(const BYTE (&stored)[StoredSize])
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < StoredSize; ++i)
        bits |= std::uint64_t{stored[i]} << (8 * i);
    const double value = std::bit_cast<double>(bits);
    if (!std::isfinite(value))
        return Invalid();
    return DateTime(value);
}

void DateTime::ToStored(BYTE (&stored)[StoredSize]) const
{
    // The value alone is written, whatever the status; the status is not part of the stored bytes.
    const auto bits = std::bit_cast<std::uint64_t>(value_);
    for (std::size_t i = 0; i < StoredSize; ++i)
        stored[i] = static_cast<BYTE>(bits >> (8 * i));
}

bool DateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    if (!IsValid())
        return false;
    return VariantTimeToSystemTime(value_, &time) != FALSE;
}

bool DateTime::operator==(const DateTime& other) const
{
    if (status_ != other.status_)
        return false;
    if (status_ == DateTimeStatus::Null)
        return true;
    return IsValid() && Continuous(value_) == Continuous(other.value_);
}

bool DateTime::operator<(const DateTime& other) const
{
    return IsValid() && other.IsValid() && Continuous(value_) < Continuous(other.value_);
}

bool DateTime::operator>(const DateTime& other) const
{
    return IsValid() && other.IsValid() && Continuous(value_) > Continuous(other.value_);
}

DateTimeSpan DateTime::operator-(const DateTime& other) const
{
    if (!IsValid() || !other.IsValid())
        return DateTimeSpan::Invalid();
    // From -1.25 to 0.25 is one day on the continuous count; the raw values would give 1.5.
    return DateTimeSpan(Continuous(value_) - Continuous(other.value_));
}

DateTime DateTime::operator+(const DateTimeSpan& span) const
{
    if (!IsValid() || !span.IsValid())
        return Invalid();
    const double value = FromContinuous(Continuous(value_) + span.Length());
    if (!std::isfinite(value))
        return Invalid();
    return DateTime(value);
}

DateTime DateTime::Invalid()
{
    DateTime invalid;
    invalid.status_ = DateTimeStatus::Invalid;
    return invalid;
}
