// The platform's time functions over the device clock and the device's zone.
#include "winbase.h"

#include <cstring>

#include "device/Clock.h"
#include "kernel/CivilTime.h"
#include "kernel/TimeZone.h"

using namespace nimbrel;
using namespace nimbrel::kernel;

namespace {

// The device clock; the host clock when the device cannot be read, so that a
// caller asking for the time always gets a plausible one.
std::int64_t DeviceNow()
{
    try {
        return device::NowMicros();
    } catch (const std::exception&) {
        return device::HostNowMicros();
    }
}

bool SetDeviceClock(std::int64_t utcMicros)
{
    try {
        device::SetClock(utcMicros);
        return true;
    } catch (const std::exception&) {
        SetLastError(ERROR_GEN_FAILURE);
        return false;
    }
}

// ticks + delta when the sum is a FILETIME the functions accept.
bool ShiftTicks(std::int64_t ticks, std::int64_t delta, std::int64_t& result)
{
    // The builtin returns true on overflow, so the sign is looked at only when the sum is exact. A
    // negative sum would set the top bit of the FILETIME, which the conversions here refuse as
    // input.
    return !__builtin_add_overflow(ticks, delta, &result) && result >= 0;
}

BOOL InvalidParameter()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

void CopyName(WCHAR (&target)[32], const std::u16string& name)
{
    // At most 31 units are copied, which leaves the last of the 32 for the terminator; a longer
    // name is cut.
    const std::size_t count = name.size() < 31 ? name.size() : 31;
    std::memcpy(target, name.data(), count * sizeof(WCHAR));
    target[count] = 0;
}

}  // namespace

void WINAPI GetSystemTime(LPSYSTEMTIME systemTime)
{
    if (!systemTime)
        return;
    *systemTime = MicrosToFields(DeviceNow());
}

void WINAPI GetLocalTime(LPSYSTEMTIME localTime)
{
    if (!localTime)
        return;
    // The clock is read once, before the zone is needed. If the zone cannot be read, the same
    // moment is given in UTC instead of failing, as the function has no way to report an error.
    const std::int64_t now = DeviceNow();
    try {
        *localTime = UtcToLocalSystemTime(now);
    } catch (const std::exception&) {
        *localTime = MicrosToFields(now);
    }
}

BOOL WINAPI SetSystemTime(const SYSTEMTIME* systemTime)
{
    std::int64_t micros = 0;
    // The null test must come first because FieldsToMicros takes the structure by reference.
    if (!systemTime || !FieldsToMicros(*systemTime, micros))
        return InvalidParameter();
    return SetDeviceClock(micros) ? TRUE : FALSE;
}

BOOL WINAPI SetLocalTime(const SYSTEMTIME* localTime)
{
    if (!localTime)
        return InvalidParameter();
    try {
        std::int64_t micros = 0;
        // A false result means that the fields are no real date, which is the caller's error; an
        // unreadable device zone arrives as an exception and is reported as ERROR_GEN_FAILURE.
        if (!LocalSystemTimeToUtc(*localTime, micros))
            return InvalidParameter();
        return SetDeviceClock(micros) ? TRUE : FALSE;
    } catch (const std::exception&) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime)
{
    std::int64_t micros = 0;
    if (!systemTime || !fileTime || !FieldsToMicros(*systemTime, micros))
        return InvalidParameter();
    *fileTime = FileTimeOf(TicksFromMicros(micros));
    return TRUE;
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    // With the top bit set, the 64-bit tick count would turn negative as a signed number, so such
    // times are refused before TicksOf.
    if (!fileTime || !systemTime || (fileTime->dwHighDateTime & 0x80000000u))
        return InvalidParameter();
    *systemTime = MicrosToFields(MicrosFromTicks(TicksOf(*fileTime)));
    return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime)
{
    if (!fileTime || !localFileTime || (fileTime->dwHighDateTime & 0x80000000u))
        return InvalidParameter();
    try {
        const std::int64_t ticks = TicksOf(*fileTime);
        // Ticks count from 1601 and the zone works in seconds from 1970. Rounding goes down, not
        // towards zero: half a second before 1970 belongs to second -1, not to second 0.
        const std::int64_t utcSeconds = FloorDiv(ticks - TicksAt1970, TicksPerMicro * MicrosPerSecond);
        // A tick is 100 ns, so an offset of 3600 seconds becomes 3600 * 1,000,000 * 10 =
        // 36,000,000,000 ticks. Widening to 64 bits first keeps the product from overflowing.
        const std::int64_t offsetTicks =
            std::int64_t{DeviceTimeZone()->OffsetAt(utcSeconds).seconds} * MicrosPerSecond * TicksPerMicro;
        std::int64_t local = 0;
        if (!ShiftTicks(ticks, offsetTicks, local))
            return InvalidParameter();
        *localFileTime = FileTimeOf(local);
        return TRUE;
    } catch (const std::exception&) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime)
{
    if (!localFileTime || !fileTime || (localFileTime->dwHighDateTime & 0x80000000u))
        return InvalidParameter();
    try {
        const std::int64_t ticks = TicksOf(*localFileTime);
        const std::int64_t localSeconds = FloorDiv(ticks - TicksAt1970, TicksPerMicro * MicrosPerSecond);
        // Only the difference between UTC and local seconds is applied to the ticks, so the
        // fraction of a second survives. One hour east of UTC, local second 7200 is UTC second
        // 3600, which gives a shift of -3600 seconds.
        const std::int64_t offsetTicks =
            (DeviceTimeZone()->LocalToUtc(localSeconds) - localSeconds) * MicrosPerSecond * TicksPerMicro;
        std::int64_t utc = 0;
        if (!ShiftTicks(ticks, offsetTicks, utc))
            return InvalidParameter();
        *fileTime = FileTimeOf(utc);
        return TRUE;
    } catch (const std::exception&) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
}

LONG WINAPI CompareFileTime(const FILETIME* fileTime1, const FILETIME* fileTime2)
{
    // Null compares as equal and sets no error, so the result alone does not show that an argument
    // was missing.
    if (!fileTime1 || !fileTime2)
        return 0;
    // Compared as unsigned, so a time with the top bit set sorts after the others rather than
    // before them.
    const auto a = static_cast<std::uint64_t>(TicksOf(*fileTime1));
    const auto b = static_cast<std::uint64_t>(TicksOf(*fileTime2));
    return a < b ? -1 : (a > b ? 1 : 0);
}

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION information)
{
    if (!information) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    try {
        const auto zone = DeviceTimeZone();
        // The same moment serves for the description and for the returned id, so the two cannot
        // fall on different sides of a transition.
        const std::int64_t nowSeconds = FloorDiv(DeviceNow(), MicrosPerSecond);
        const ZoneDescription description = zone->Describe(nowSeconds);
        *information = TIME_ZONE_INFORMATION{};
        // Bias is in minutes and is added to local time to reach UTC, the opposite sense of
        // seconds east: 3600 gives -60.
        information->Bias = -description.standardOffset / 60;
        information->StandardBias = 0;
        // This is relative to Bias, not to UTC: offsets of 3600 and 7200 give -(7200 - 3600) / 60
        // = -60, and both biases together make -120.
        information->DaylightBias = -(description.daylightOffset - description.standardOffset) / 60;
        CopyName(information->StandardName, description.standardName);
        CopyName(information->DaylightName, description.daylightName);
        // Without daylight time both transition dates stay zeroed from the reset above.
        if (!description.hasDaylight)
            return TIME_ZONE_ID_UNKNOWN;
        information->StandardDate = description.standardDate;
        information->DaylightDate = description.daylightDate;
        return zone->OffsetAt(nowSeconds).daylight ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
    } catch (const std::exception&) {
        SetLastError(ERROR_GEN_FAILURE);
        return TIME_ZONE_ID_INVALID;
    }
}
