// UTC <-> local time of the device's zone: IANA zones and POSIX rules across
// daylight saving changes, the skipped and repeated hours, the zone's
// description and the clock functions.
#include <gtest/gtest.h>

#include "TimeText.h"
#include "device/Clock.h"
#include "device/Config.h"
#include "kernel/TimeZone.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::test {
namespace {

// POSIX offsets count westwards, so CET-1 is UTC+1. Daylight time starts on the last Sunday of
// March at the default 02:00 and ends on the last Sunday of October at 03:00. Each time is read on
// the clock in force before the change, so both fall at 01:00 UTC.
constexpr const char* BerlinRule = "CET-1CEST,M3.5.0,M10.5.0/3";
// Daylight time starts in October and ends in April, so the daylight period spans the new year.
// The end at 03:00 is daylight time, UTC+11, and the start at 02:00 is standard time, UTC+10; both
// are 16:00 UTC on the Saturday.
constexpr const char* SydneyRule = "AEST-10AEDT,M10.1.0,M4.1.0/3";

// A failed conversion is reported with its text, but the helper goes on and returns a zero time,
// since EXPECT doesn't stop the test.
FILETIME FileTimeOf(const char* text)
{
    const SYSTEMTIME fields = Fields(text);
    FILETIME fileTime{};
    EXPECT_TRUE(SystemTimeToFileTime(&fields, &fileTime)) << text;
    return fileTime;
}

std::string TextOf(const FILETIME& fileTime)
{
    SYSTEMTIME fields{};
    EXPECT_TRUE(FileTimeToSystemTime(&fileTime, &fields));
    return Text(fields);
}

// Kept apart from the gtest classes so that parameterised and plain fixtures can both inherit it.
// gtest builds a new fixture for every case, and each gets its own TempDevice.
class ZoneFixture {
protected:
    TempDevice device;
};

struct ToLocalCase {
    std::string name;
    const char* zone;
    const char* utc;
    const char* local;
    bool daylight;
};

class UtcToLocal : public ::testing::TestWithParam<ToLocalCase>, protected ZoneFixture {};

// Runs each moment through two routes, the FILETIME function and the kernel's microsecond
// function, and expects the same local time from both. The daylight flag is checked separately
// because the local text alone doesn't show which period is in force.
TEST_P(UtcToLocal, UsesTheOffsetInForceAtThatMoment)
{
    const ToLocalCase& c = GetParam();
    device::SetConfig("timezone", c.zone);
    const FILETIME utc = FileTimeOf(c.utc);
    FILETIME local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(TextOf(local), c.local);

    // FILETIME counts 100 ns steps from 1601, and the constant is the number of steps up to 1970.
    // Dividing by 10 then gives microseconds. The cast to a signed type comes first so that a
    // moment before 1970 would turn negative instead of wrapping.
    const std::int64_t utcMicros = (static_cast<std::int64_t>(Ticks(utc)) - 116444736000000000LL) / 10;
    EXPECT_EQ(Text(kernel::UtcToLocalSystemTime(utcMicros)), c.local);
    // OffsetAt takes whole seconds, not microseconds.
    EXPECT_EQ(kernel::DeviceTimeZone()->OffsetAt(utcMicros / 1'000'000).daylight, c.daylight);
}

// Most changes are tested from both sides, one second apart. In Berlin 00:59:59 UTC is 01:59:59
// local, and a second later it is 03:00:00; in autumn the clock goes from 02:59:59 back to
// 02:00:00. For the negative time, two hours before midnight on Sunday 30 March is 22:00 on
// Saturday at UTC-3, which is 01:00 UTC on Sunday, and the clock jumps to 23:00. A zone name that
// is not known gives UTC rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Zones, UtcToLocal,
    ::testing::Values(
        ToLocalCase{"BerlinWinter", "Europe/Berlin", "2025-01-15 12:00:00", "2025-01-15 13:00:00", false},
        ToLocalCase{"BerlinBeforeSpring", "Europe/Berlin", "2025-03-30 00:59:59", "2025-03-30 01:59:59", false},
        ToLocalCase{"BerlinAtSpring", "Europe/Berlin", "2025-03-30 01:00:00", "2025-03-30 03:00:00", true},
        ToLocalCase{"BerlinBeforeAutumn", "Europe/Berlin", "2025-10-26 00:59:59", "2025-10-26 02:59:59", true},
        ToLocalCase{"BerlinAtAutumn", "Europe/Berlin", "2025-10-26 01:00:00", "2025-10-26 02:00:00", false},
        // A message delivered at 23:30 UTC on 31 December, read at UTC+1.
        ToLocalCase{"BerlinYearBoundary", "Europe/Berlin", "2025-12-31 23:30:00", "2026-01-01 00:30:00", false},
        ToLocalCase{"NewYorkBeforeSpring", "America/New_York", "2025-03-09 06:59:59", "2025-03-09 01:59:59", false},
        ToLocalCase{"NewYorkAtSpring", "America/New_York", "2025-03-09 07:00:00", "2025-03-09 03:00:00", true},
        ToLocalCase{"NewYorkBeforeAutumn", "America/New_York", "2025-11-02 05:59:59", "2025-11-02 01:59:59", true},
        ToLocalCase{"NewYorkAtAutumn", "America/New_York", "2025-11-02 06:00:00", "2025-11-02 01:00:00", false},
        ToLocalCase{"NewYorkYearBoundary", "America/New_York", "2026-01-01 04:30:00", "2025-12-31 23:30:00", false},
        ToLocalCase{"RuleBeforeSpring", BerlinRule, "2025-03-30 00:59:59", "2025-03-30 01:59:59", false},
        ToLocalCase{"RuleAtSpring", BerlinRule, "2025-03-30 01:00:00", "2025-03-30 03:00:00", true},
        ToLocalCase{"RuleAtAutumn", BerlinRule, "2025-10-26 01:00:00", "2025-10-26 02:00:00", false},
        ToLocalCase{"RuleYearBoundary", BerlinRule, "2025-12-31 23:30:00", "2026-01-01 00:30:00", false},
        ToLocalCase{"SouthernSummer", SydneyRule, "2025-01-15 00:00:00", "2025-01-15 11:00:00", true},
        ToLocalCase{"SouthernBeforeAutumn", SydneyRule, "2025-04-05 15:59:59", "2025-04-06 02:59:59", true},
        ToLocalCase{"SouthernAtAutumn", SydneyRule, "2025-04-05 16:00:00", "2025-04-06 02:00:00", false},
        ToLocalCase{"SouthernAtSpring", SydneyRule, "2025-10-04 16:00:00", "2025-10-05 03:00:00", true},
        // J days never count 29 February: J60 is 1 March even in a leap year.
        ToLocalCase{"JulianBefore", "XST5XDT,J60/2,J300/2", "2024-03-01 06:59:59", "2024-03-01 01:59:59", false},
        ToLocalCase{"JulianAt", "XST5XDT,J60/2,J300/2", "2024-03-01 07:00:00", "2024-03-01 03:00:00", true},
        ToLocalCase{"JulianEnd", "XST5XDT,J60/2,J300/2", "2024-10-27 06:00:00", "2024-10-27 01:00:00", false},
        // Zero-based days count it: day 59 is 29 February in a leap year.
        ToLocalCase{"ZeroBasedAt", "YST5YDT,59,299", "2024-02-29 07:00:00", "2024-02-29 03:00:00", true},
        ToLocalCase{"ZeroBasedBefore", "YST5YDT,59,299", "2024-02-29 06:59:59", "2024-02-29 01:59:59", false},
        // Daylight names without dates take the United States' dates.
        ToLocalCase{"DefaultDates", "EST5EDT", "2025-03-09 07:00:00", "2025-03-09 03:00:00", true},
        ToLocalCase{"QuotedNamesAndMinutes", "<+0330>-3:30", "2025-06-01 00:00:00", "2025-06-01 03:30:00", false},
        // A transition time before midnight, as written for Greenland.
        ToLocalCase{"NegativeTimeBefore", "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", "2025-03-30 00:59:59",
                    "2025-03-29 21:59:59", false},
        ToLocalCase{"NegativeTimeAt", "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", "2025-03-30 01:00:00",
                    "2025-03-29 23:00:00", true},
        ToLocalCase{"UnknownZoneIsUtc", "Nowhere/Land", "2025-06-01 12:00:00", "2025-06-01 12:00:00", false}),
    NameOfCase());

struct ToUtcCase {
    std::string name;
    const char* zone;
    const char* local;
    const char* utc;
};

class LocalToUtc : public ::testing::TestWithParam<ToUtcCase>, protected ZoneFixture {};

// Some local times have no UTC time or two. Berlin's 02:30 on 30 March is skipped and is read at
// UTC+1 as 01:30 UTC. On 26 October 02:30 happens at 00:30 and at 01:30 UTC, and the later one is
// returned. A round trip through local time can therefore shift a moment by an hour: 00:30 UTC
// comes back as 01:30.
TEST_P(LocalToUtc, ReadsSkippedAndRepeatedTimesAsStandardTime)
{
    const ToUtcCase& c = GetParam();
    device::SetConfig("timezone", c.zone);
    const FILETIME local = FileTimeOf(c.local);
    FILETIME utc{};
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    EXPECT_EQ(TextOf(utc), c.utc);

    std::int64_t utcMicros = 0;
    ASSERT_TRUE(kernel::LocalSystemTimeToUtc(Fields(c.local), utcMicros));
    // Goes from microseconds since 1970 back to 100 ns steps since 1601, so both routes can be
    // compared exactly and not just to the second.
    EXPECT_EQ(static_cast<ULONGLONG>(utcMicros * 10 + 116444736000000000LL), Ticks(utc));
}

// The Sydney cases have the same two gaps with the seasons swapped: 02:30 is read at UTC+10 both
// times and lands at 16:30 on the previous day. The New York ones add five hours, the standard
// offset, so 02:30 becomes 07:30.
INSTANTIATE_TEST_SUITE_P(
    Zones, LocalToUtc,
    ::testing::Values(ToUtcCase{"BerlinSummer", "Europe/Berlin", "2025-07-01 12:00:00", "2025-07-01 10:00:00"},
                      ToUtcCase{"BerlinSkipped", "Europe/Berlin", "2025-03-30 02:30:00", "2025-03-30 01:30:00"},
                      ToUtcCase{"BerlinRepeated", "Europe/Berlin", "2025-10-26 02:30:00", "2025-10-26 01:30:00"},
                      ToUtcCase{"BerlinYearBoundary", "Europe/Berlin", "2026-01-01 00:30:00", "2025-12-31 23:30:00"},
                      ToUtcCase{"NewYorkSkipped", "America/New_York", "2025-03-09 02:30:00", "2025-03-09 07:30:00"},
                      ToUtcCase{"NewYorkRepeated", "America/New_York", "2025-11-02 01:30:00", "2025-11-02 06:30:00"},
                      ToUtcCase{"RuleSkipped", BerlinRule, "2025-03-30 02:30:00", "2025-03-30 01:30:00"},
                      ToUtcCase{"RuleRepeated", BerlinRule, "2025-10-26 02:30:00", "2025-10-26 01:30:00"},
                      ToUtcCase{"SouthernRepeated", SydneyRule, "2025-04-06 02:30:00", "2025-04-05 16:30:00"},
                      ToUtcCase{"SouthernSkipped", SydneyRule, "2025-10-05 02:30:00", "2025-10-04 16:30:00"}),
    NameOfCase());

// The biases are minutes to add to local time to get UTC, so zones east of Greenwich are negative.
// daylightBias is added to bias during daylight time: New York's 300 - 60 gives 240 minutes, or
// UTC-4.
struct DescriptionCase {
    std::string name;
    const char* zone;
    const char* now;  // UTC
    DWORD id;
    LONG bias;
    LONG daylightBias;
    const char16_t* standardName;
    const char16_t* daylightName;
    // month, week, weekday, hour of each transition; zero when there is none
    WORD standard[4];
    WORD daylight[4];
};

class TimeZoneInformation : public ::testing::TestWithParam<DescriptionCase>, protected ZoneFixture {};

TEST_P(TimeZoneInformation, DescribesTheZoneAndThePeriodInForce)
{
    const DescriptionCase& c = GetParam();
    device::SetConfig("timezone", c.zone);
    // The returned id depends on the current time. Freezing the clock first keeps it at the moment
    // that SetSystemTime sets next.
    device::FreezeClock();
    const SYSTEMTIME now = Fields(c.now);
    ASSERT_TRUE(SetSystemTime(&now));

    TIME_ZONE_INFORMATION info{};
    EXPECT_EQ(GetTimeZoneInformation(&info), c.id);
    EXPECT_EQ(info.Bias, c.bias);
    EXPECT_EQ(info.StandardBias, 0);
    EXPECT_EQ(info.DaylightBias, c.daylightBias);
    EXPECT_EQ(std::u16string(info.StandardName), c.standardName);
    EXPECT_EQ(std::u16string(info.DaylightName), c.daylightName);
    // Picks the fields in the order of the case tables. In this recurring form wDay is not a day
    // of the month but the week, with 5 for the last one.
    const auto rule = [](const SYSTEMTIME& date) {
        return std::vector<WORD>{date.wMonth, date.wDay, date.wDayOfWeek, date.wHour};
    };
    EXPECT_EQ(rule(info.StandardDate), std::vector<WORD>(c.standard, c.standard + 4));
    EXPECT_EQ(rule(info.DaylightDate), std::vector<WORD>(c.daylight, c.daylight + 4));
    // A zero year marks the date as a rule that recurs each year, not as a single day.
    EXPECT_EQ(info.StandardDate.wYear, 0);
}

// Each transition hour is given on the clock in force before it, so Berlin's return to standard
// time is at 3 and its start of daylight time at 2. A zone without daylight time reports
// TIME_ZONE_ID_UNKNOWN and zero dates. Tokyo still has a daylight name there, while the rule
// "JST-9" has none to offer and gives an empty one.
INSTANTIATE_TEST_SUITE_P(
    Zones, TimeZoneInformation,
    ::testing::Values(DescriptionCase{"Berlin", "Europe/Berlin", "2025-01-15 12:00:00", TIME_ZONE_ID_STANDARD, -60,
                                      -60, u"Central European Standard Time", u"Central European Summer Time",
                                      {10, 5, 0, 3}, {3, 5, 0, 2}},
                      DescriptionCase{"NewYorkInSummer", "America/New_York", "2025-07-01 12:00:00",
                                      TIME_ZONE_ID_DAYLIGHT, 300, -60, u"Eastern Standard Time",
                                      u"Eastern Daylight Time", {11, 1, 0, 2}, {3, 2, 0, 2}},
                      DescriptionCase{"Rule", BerlinRule, "2025-07-01 12:00:00", TIME_ZONE_ID_DAYLIGHT, -60, -60,
                                      u"CET", u"CEST", {10, 5, 0, 3}, {3, 5, 0, 2}},
                      DescriptionCase{"TokyoHasNoDaylightTime", "Asia/Tokyo", "2025-07-01 12:00:00",
                                      TIME_ZONE_ID_UNKNOWN, -540, 0, u"Japan Standard Time",
                                      u"Japan Daylight Time", {0, 0, 0, 0}, {0, 0, 0, 0}},
                      DescriptionCase{"RuleWithoutDaylightTime", "JST-9", "2025-07-01 12:00:00",
                                      TIME_ZONE_ID_UNKNOWN, -540, 0, u"JST", u"", {0, 0, 0, 0}, {0, 0, 0, 0}}),
    NameOfCase());

struct BadRuleCase {
    std::string name;
    const char* text;
};

// Needs no device: MakeTimeZone gets the text directly instead of reading the configuration.
class NotAZone : public ::testing::TestWithParam<BadRuleCase> {};

// At this level a text that can't be read yields null. The fallback to UTC for an unknown
// configured zone, tested above, is thus a separate step.
TEST_P(NotAZone, IsRefused)
{
    EXPECT_EQ(kernel::MakeTimeZone(GetParam().text), nullptr);
}

// Several texts are the valid Berlin rule with one field just past its limit, such as month 13,
// week 6 or weekday 7, so that field must be the cause of the refusal. Weekdays run from 0 and J
// days from 1, which makes J0 invalid. The trailing x shows that the whole text has to be
// consumed.
INSTANTIATE_TEST_SUITE_P(Texts, NotAZone,
                         ::testing::Values(BadRuleCase{"Empty", ""}, BadRuleCase{"NameWithoutOffset", "XYZ"},
                                           BadRuleCase{"ShortName", "CE-1"},
                                           BadRuleCase{"OffsetBeyond24Hours", "CET-25"},
                                           BadRuleCase{"OneDateOnly", "CET-1CEST,M3.5.0"},
                                           BadRuleCase{"Month13", "CET-1CEST,M13.5.0,M10.5.0"},
                                           BadRuleCase{"Week6", "CET-1CEST,M3.6.0,M10.5.0"},
                                           BadRuleCase{"Weekday7", "CET-1CEST,M3.5.7,M10.5.0"},
                                           BadRuleCase{"JulianDay0", "CET-1CEST,J0,J100"},
                                           BadRuleCase{"Time168Hours", "CET-1CEST,M3.5.0,M10.5.0/168"},
                                           BadRuleCase{"TrailingText", "CET-1CEST,M3.5.0,M10.5.0x"},
                                           BadRuleCase{"UnknownName", "Mars/Olympus_Mons"}),
                         NameOfCase());

class DeviceClock : public ::testing::Test, protected ZoneFixture {};

TEST_F(DeviceClock, SetLocalTimeSetsTheClockThatGetSystemTimeAndGetLocalTimeRead)
{
    device::SetConfig("timezone", "Europe/Berlin");
    // Without the freeze, time would pass between setting and reading, and the exact 250
    // milliseconds could not be expected.
    device::FreezeClock();
    const SYSTEMTIME local = Fields("2025-07-01 12:00:00.250");
    ASSERT_TRUE(SetLocalTime(&local));

    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    // Berlin is at UTC+2 in July, so the local noon is stored as 10:00 UTC.
    EXPECT_EQ(Text(utc), "2025-07-01 10:00:00");
    EXPECT_EQ(utc.wMilliseconds, 250);
    SYSTEMTIME back{};
    GetLocalTime(&back);
    EXPECT_EQ(Text(back), "2025-07-01 12:00:00");
    // Fields left the weekday zero, which would mean Sunday, so this 2 must have been worked out
    // from the date.
    EXPECT_EQ(back.wDayOfWeek, 2);  // a Tuesday

    // The zone is read at every call: the same instant in New York.
    device::SetConfig("timezone", "America/New_York");
    GetLocalTime(&back);
    EXPECT_EQ(Text(back), "2025-07-01 06:00:00");
}

TEST_F(DeviceClock, ImpossibleTimesLeaveTheClockAlone)
{
    device::FreezeClock();
    // The frozen clock lets the test demand the same microsecond at the end; a refused call may
    // not move the clock at all.
    const std::int64_t before = device::NowMicros();
    // Fields doesn't check the calendar, so 30 February reaches the functions under test.
    const SYSTEMTIME impossible = Fields("2025-02-30 12:00:00");
    SetLastError(0);
    EXPECT_FALSE(SetLocalTime(&impossible));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SetSystemTime(&impossible));
    EXPECT_FALSE(SetSystemTime(nullptr));
    EXPECT_EQ(device::NowMicros(), before);
}

}  // namespace
}  // namespace nimbrel::test
