// A point in local time as an OLE Automation date: days since 1899-12-30
// 00:00, the fraction being the time of day. Before that day the integer part
// counts days backwards while the fraction still counts the time of day
// forwards (-1.25 is 1899-12-29 06:00). Scheduled messages store the value,
// and the comparisons decide when a message is due.
#pragma once

#include <cstddef>

#include "app/DateTimeSpan.h"
#include "windows.h"

class DateTime {
public:
    // The size of the stored form: the value's 8 bytes, little-endian.
    static constexpr std::size_t StoredSize = 8;

    // No time: the null status.
    DateTime() = default;
    // A value as it is, valid.
    explicit DateTime(double value);
    // Invalid when the fields do not name a real moment of the calendar (1
    // January 100 to 31 December 9999): 30 February, hour 24 or minute 60
    // are refused rather than carried into the next day or hour.
    DateTime(int year, int month, int day, int hour, int minute, int second);
    // The same from the fields of a SYSTEMTIME; milliseconds and the weekday
    // are ignored.
    explicit DateTime(const SYSTEMTIME& time);

    // A stored value, valid when it is a finite number.
    static DateTime FromStored(const BYTE (&stored)[StoredSize]);
    void ToStored(BYTE (&stored)[StoredSize]) const;

    double Value() const { return value_; }
    DateTimeStatus Status() const { return status_; }
    bool IsValid() const { return status_ == DateTimeStatus::Valid; }

    // The calendar fields with the weekday; false for a value that is not
    // valid or lies outside the calendar.
    bool GetAsSystemTime(SYSTEMTIME& time) const;

    // Both valid and the same moment, or both null; invalid values are never
    // equal.
    bool operator==(const DateTime& other) const;
    // Earlier and later on the continuous day count; false when either side
    // is not valid.
    bool operator<(const DateTime& other) const;
    bool operator>(const DateTime& other) const;
    bool operator<=(const DateTime& other) const { return *this < other || *this == other; }
    bool operator>=(const DateTime& other) const { return *this > other || *this == other; }

    // The span from other to this; invalid when either side is not valid or
    // the span is out of range.
    DateTimeSpan operator-(const DateTime& other) const;
    // The moment the span later (earlier when negative); invalid when either
    // side is not valid.
    DateTime operator+(const DateTimeSpan& span) const;

private:
    static DateTime Invalid();

    double value_ = 0.0;
    DateTimeStatus status_ = DateTimeStatus::Null;
};
