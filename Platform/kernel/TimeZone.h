// Time zones of the device and the conversions between UTC and the device's
// local time that the kernel's time functions and other areas (the message
// store, the wake-ups, nimbrel-device) share.
//
// The device's zone is the configuration key `timezone`: a POSIX TZ rule such
// as "CET-1CEST,M3.5.0,M10.5.0/3" or an IANA name such as "Europe/Berlin"
// (read from ICU's zone data). A text that is neither reads as UTC.
//
// Local to UTC: a local time that occurs once converts with the offset in
// force then. A local time in the hour skipped in spring, and one in the hour
// repeated in autumn, are read as standard time (so 02:30 on the autumn day
// of Europe/Berlin is the second 02:30, 01:30 UTC; 02:30 on the spring day is
// 01:30 UTC, which the clock shows as 03:30 summer time).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "windef.h"

namespace nimbrel::kernel {

// The offset of local time from UTC at one moment: local = UTC + seconds.
struct ZoneOffset {
    std::int32_t seconds = 0;
    bool daylight = false;
};

// A zone in the terms of the platform's TIME_ZONE_INFORMATION: offsets are
// seconds east of UTC; each date is the transition into that period in the
// local wall-clock time just before it (wYear 0: a yearly rule with wDay the
// week of the month, 5 the last; otherwise that year's date).
struct ZoneDescription {
    std::u16string standardName;
    std::u16string daylightName;
    std::int32_t standardOffset = 0;
    std::int32_t daylightOffset = 0;
    bool hasDaylight = false;
    SYSTEMTIME standardDate{};
    SYSTEMTIME daylightDate{};
};

class TimeZone {
public:
    virtual ~TimeZone() = default;

    // The text that named the zone.
    virtual std::string Id() const = 0;
    virtual ZoneOffset OffsetAt(std::int64_t utcSeconds) const = 0;
    // The zone's rules in force in the year around the given moment.
    virtual ZoneDescription Describe(std::int64_t utcSeconds) const = 0;

    // Local seconds to UTC seconds, with the standard-time reading of
    // skipped and repeated local times described above.
    std::int64_t LocalToUtc(std::int64_t localSeconds) const;
};

// The zone that a configuration text names (a POSIX rule or an IANA name);
// null when it names none.
std::unique_ptr<TimeZone> MakeTimeZone(std::string_view text);

// The device's zone, made again only when the configured text changes; UTC
// when the text names no zone. Throws device::DeviceError when the device
// cannot be read.
std::shared_ptr<const TimeZone> DeviceTimeZone();

// Conversions in the device's zone. Microseconds count from 1970-01-01 (UTC,
// or local for the local forms); they throw device::DeviceError as above.
std::int64_t UtcToLocalMicros(std::int64_t utcMicros);
std::int64_t LocalToUtcMicros(std::int64_t localMicros);
SYSTEMTIME UtcToLocalSystemTime(std::int64_t utcMicros);
// False for fields that are no real date and time.
bool LocalSystemTimeToUtc(const SYSTEMTIME& local, std::int64_t& utcMicros);
FILETIME UtcToLocalFileTime(std::int64_t utcMicros);
std::int64_t LocalFileTimeToUtc(const FILETIME& local);

}  // namespace nimbrel::kernel
