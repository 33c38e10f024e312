// What the statistics suites share: a device in a fixed time zone three hours
// ahead of UTC, with its clock frozen at a chosen local time, and texts put
// into its folders at local times.
#pragma once

#include <cstdint>
#include <string>

#include "Exe/messaging/MessagingTesting.h"

namespace nimbrel::test {

// The device's zone: UTC+3 all year, so that a local midnight is 21:00 UTC
// of the day before.
constexpr int ZoneHoursAheadOfUtc = 3;

struct LocalTime {
    int year, month, day, hour, minute, second;
};

// UTC microseconds of a local time of the device's zone.
std::int64_t FromLocal(const LocalTime& time);

// A text in the folder at a local time: from `name` in the Inbox, to `name`
// in Sent.
std::int64_t SeedAt(SmsFolder folder, const std::u16string& name, const LocalTime& time);

// Puts the device in the zone and freezes its clock at the local time.
void PrepareDevice(const LocalTime& now);

}  // namespace nimbrel::test
