// The difference of two points in local time, in days as a double (1/24 is
// one hour), with the arithmetic of OLE Automation dates.
#pragma once

#include <cstdint>

#include "windows.h"

enum class DateTimeStatus : std::int32_t {
    Valid = 0,
    Invalid = 1,
    Null = 2,
};

class DateTimeSpan {
public:
    // A span outside -MaximumDays .. +MaximumDays is invalid.
    static constexpr double MaximumDays = 3615897.0;

    // No time at all: 0 days, valid.
    DateTimeSpan() = default;
    // The length in days, range-checked.
    explicit DateTimeSpan(double days);
    // days + hours / 24 + minutes / 1440 + seconds / 86400, range-checked.
    DateTimeSpan(LONG days, LONG hours, LONG minutes, LONG seconds);

    static DateTimeSpan Invalid();

    double Length() const { return days_; }
    DateTimeStatus Status() const { return status_; }
    bool IsValid() const { return status_ == DateTimeStatus::Valid; }

    // Whole days and whole seconds, rounded to the nearest second away from
    // zero and then truncated toward zero: 59.6 seconds give 60 seconds,
    // -0.4 seconds give 0, 23:59:59 gives 0 days. A count beyond the 32-bit
    // range gives the nearest 32-bit value.
    LONG TotalDays() const;
    LONG TotalSeconds() const;

private:
    double days_ = 0.0;
    DateTimeStatus status_ = DateTimeStatus::Valid;
};
