#include "kernel/TimeZone.h"

#include <mutex>
#include <vector>

#include "device/Config.h"
#include "kernel/CivilTime.h"
#include "kernel/IcuTimeZone.h"
#include "kernel/PosixTimeZone.h"

namespace nimbrel::kernel {
namespace {

// Further apart than any two transitions of a real zone, closer than a year.
constexpr std::int64_t Neighbourhood = SecondsPerDay;

}  // namespace

std::int64_t TimeZone::LocalToUtc(std::int64_t localSeconds) const
{
    const ZoneOffset before = OffsetAt(localSeconds - Neighbourhood);
    const ZoneOffset after = OffsetAt(localSeconds + Neighbourhood);

    // An offset fits when the moment it gives really has that offset.
    std::vector<ZoneOffset> fitting;
    for (const ZoneOffset candidate : {before, after, OffsetAt(localSeconds)}) {
        const ZoneOffset actual = OffsetAt(localSeconds - candidate.seconds);
        if (actual.seconds != candidate.seconds)
            continue;
        bool known = false;
        for (const auto& f : fitting)
            known = known || f.seconds == actual.seconds;
        if (!known)
            fitting.push_back(actual);
    }
    if (fitting.size() == 1)
        return localSeconds - fitting.front().seconds;

    if (fitting.empty()) {
        // Skipped by a jump forward: read with the standard offset, or with
        // the offset before the jump when neither side is daylight time.
        const ZoneOffset reading = before.daylight && !after.daylight ? after : before;
        return localSeconds - reading.seconds;
    }

    // Repeated after a jump back: the standard-time occurrence, or the later
    // one when both (or neither) are daylight time.
    const ZoneOffset* chosen = nullptr;
    for (const auto& f : fitting) {
        if (!chosen || (chosen->daylight && !f.daylight) ||
            (chosen->daylight == f.daylight && f.seconds < chosen->seconds))
            chosen = &f;
    }
    return localSeconds - chosen->seconds;
}

std::unique_ptr<TimeZone> MakeTimeZone(std::string_view text)
{
    // A leading ':' marks a zone name rather than a rule.
    if (!text.empty() && text.front() == ':')
        return IcuTimeZone::Open(text.substr(1));
    // No IANA name is also a complete POSIX rule, except names such as
    // "EST5EDT" that mean the same as the rule.
    if (auto rule = PosixTimeZone::Parse(text))
        return rule;
    return IcuTimeZone::Open(text);
}

std::shared_ptr<const TimeZone> DeviceTimeZone()
{
    static std::mutex mutex;
    static std::string cachedText;
    static std::shared_ptr<const TimeZone> cached;

    const std::string text = device::GetConfig("timezone");
    std::lock_guard lock(mutex);
    if (cached && text == cachedText)
        return cached;
    std::shared_ptr<const TimeZone> zone = MakeTimeZone(text);
    if (!zone)
        zone = PosixTimeZone::Parse("UTC0");
    cachedText = text;
    cached = zone;
    return zone;
}

std::int64_t UtcToLocalMicros(std::int64_t utcMicros)
{
    const auto zone = DeviceTimeZone();
    return utcMicros + std::int64_t{zone->OffsetAt(FloorDiv(utcMicros, MicrosPerSecond)).seconds} * MicrosPerSecond;
}

std::int64_t LocalToUtcMicros(std::int64_t localMicros)
{
    const auto zone = DeviceTimeZone();
    const std::int64_t localSeconds = FloorDiv(localMicros, MicrosPerSecond);
    return localMicros + (zone->LocalToUtc(localSeconds) - localSeconds) * MicrosPerSecond;
}

SYSTEMTIME UtcToLocalSystemTime(std::int64_t utcMicros)
{
    return MicrosToFields(UtcToLocalMicros(utcMicros));
}

bool LocalSystemTimeToUtc(const SYSTEMTIME& local, std::int64_t& utcMicros)
{
    std::int64_t localMicros = 0;
    if (!FieldsToMicros(local, localMicros))
        return false;
    utcMicros = LocalToUtcMicros(localMicros);
    return true;
}

FILETIME UtcToLocalFileTime(std::int64_t utcMicros)
{
    return FileTimeOf(TicksFromMicros(UtcToLocalMicros(utcMicros)));
}

std::int64_t LocalFileTimeToUtc(const FILETIME& local)
{
    return LocalToUtcMicros(MicrosFromTicks(TicksOf(local)));
}

}  // namespace nimbrel::kernel
