#include "StatisticsTesting.h"

#include "device/Clock.h"
#include "device/Config.h"

namespace nimbrel::test {

std::int64_t FromLocal(const LocalTime& time)
{
    constexpr std::int64_t MicrosPerHour = 3'600'000'000;
    return UtcMicros(time.year, time.month, time.day, time.hour, time.minute, time.second) -
           ZoneHoursAheadOfUtc * MicrosPerHour;
}

std::int64_t SeedAt(SmsFolder folder, const std::u16string& name, const LocalTime& time)
{
    // Every name gets a number of its own; the number plays no part in the
    // counting.
    const std::u16string number = u"+1555" + std::u16string(name.size() + 1, u'7');
    return Seed(folder, number, name, u"text", FromLocal(time));
}

void PrepareDevice(const LocalTime& now)
{
    device::SetConfig("timezone", "XST-3");
    device::SetClock(FromLocal(now));
    device::FreezeClock();
}

}  // namespace nimbrel::test
