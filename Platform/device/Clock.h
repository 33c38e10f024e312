// The device clock: the host clock plus a stored offset, or frozen at an
// instant. It lives in device.db, so a change made by one process is seen by
// every other process at its next read. All times are UTC microseconds since
// the Unix epoch; the kernel's time functions turn them into local time.
#pragma once

#include <cstdint>

namespace nimbrel::device {

std::int64_t HostNowMicros();

// The device's current time.
std::int64_t NowMicros();

// Puts the clock at an instant; a running clock runs on from there, a frozen
// one stays at it.
void SetClock(std::int64_t utcMicros);
void AdvanceClock(std::int64_t micros);
// Stops the clock at its current reading / lets it run again from its reading.
void FreezeClock();
void RunClock();
bool ClockFrozen();

}  // namespace nimbrel::device
