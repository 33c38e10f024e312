#include "app/DateTimeSpan.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Half a second in days, 1/172800, as the exact double the rounding uses.
constexpr double HalfSecond = std::bit_cast<double>(std::uint64_t{0x3ED845C8A0CE5129});
constexpr double SecondsPerDay = 86400.0;

// The days with half a second added (or taken away when negative), so that
// truncation rounds to the nearest second.
double RoundedToSecond(double days)
{
    return days < 0 ? days - HalfSecond : days + HalfSecond;
}

LONG TruncatedToLong(double value)
{
    constexpr double Lowest = std::numeric_limits<LONG>::min();
    constexpr double Highest = std::numeric_limits<LONG>::max();
    if (std::isnan(value))
        return 0;
    if (value <= Lowest)
        return std::numeric_limits<LONG>::min();
    if (value >= Highest)
        return std::numeric_limits<LONG>::max();
    return static_cast<LONG>(value);
}

}  // namespace

DateTimeSpan::DateTimeSpan(double days) : days_(days)
{
    // Written so that a NaN fails the check too.
    if (!(std::fabs(days) <= MaximumDays))
        status_ = DateTimeStatus::Invalid;
}

DateTimeSpan::DateTimeSpan(LONG days, LONG hours, LONG minutes, LONG seconds)
    : DateTimeSpan(static_cast<double>(days) + hours / 24.0 + minutes / 1440.0 + seconds / SecondsPerDay)
{
}

DateTimeSpan DateTimeSpan::Invalid()
{
    DateTimeSpan span;
    span.status_ = DateTimeStatus::Invalid;
    return span;
}

LONG DateTimeSpan::TotalDays() const
{
    return TruncatedToLong(RoundedToSecond(days_));
}

LONG DateTimeSpan::TotalSeconds() const
{
    return TruncatedToLong(RoundedToSecond(days_) * SecondsPerDay);
}
