// CeRunAppAtTime and the wake-up store: local times stored as UTC in the
// device's zone, one registration per program, removal, refused input, and
// the start of due programs with "AppRunAtTime", never before their time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>

#include "windows.h"

#include "NotifyTesting.h"
#include "device/Clock.h"
#include "device/Config.h"
#include "kernel/CivilTime.h"
#include "kernel/TimeZone.h"
#include "notify/WakeUps.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// The weekday and milliseconds stay zero, and nothing is checked here, so the refusal test can use
// it to build dates such as 30 February.
SYSTEMTIME Local(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

// Compares to the second only: milliseconds and the weekday are not printed.
std::string Text(const SYSTEMTIME& t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
        t.wSecond);
    return text;
}

// The exit code is checked with EXPECT because ASSERT needs a function that returns void. Output
// that is not JSON makes the parse throw, which fails the calling test.
nlohmann::json ToolJson(const std::vector<std::string>& arguments)
{
    std::string output;
    EXPECT_EQ(RunProgram("nimbrel-device", arguments, &output), 0);
    return nlohmann::json::parse(output);
}

// One local time and the two texts expected for it. `shown` differs from `local` only where the
// local time does not exist in the zone.
struct ZoneCase {
    std::string name;
    std::string zone;
    SYSTEMTIME local;
    std::string utc;
    std::string shown;  // what `wakeups` shows in local time
};

void PrintTo(const ZoneCase& c, std::ostream* out)
{
    *out << c.name;
}

class WakeUpZoneTest : public testing::TestWithParam<ZoneCase> {
protected:
    TempDevice device_;
};

TEST_P(WakeUpZoneTest, StoresTheLocalTimeAsUtcAndShowsItLocal)
{
    const auto& c = GetParam();
    device::SetConfig("timezone", c.zone);
    // The zone has to be set before this call, since the conversion to UTC uses it. The store is
    // then read directly for the UTC value and through the tool for the local one.
    ASSERT_TRUE(CeRunAppAtTime(QuotedProbePath().c_str(), &c.local));
    const auto wakeUps = notify::ListWakeUps();
    ASSERT_EQ(wakeUps.size(), 1u);
    EXPECT_EQ(Text(kernel::MicrosToFields(wakeUps[0].utcMicros)), c.utc);
    const auto listed = ToolJson({"wakeups", "--json"});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["path"], kernel::ToUtf8(QuotedProbePath()));
    EXPECT_EQ(listed[0]["time"], c.shown);
}

// In a POSIX zone string the offset counts westwards, so CET-1 is one hour ahead of UTC: 08:00
// becomes 07:00 in January and, with summer time, 06:00 in July. In Berlin the clock jumps from
// 02:00 to 03:00 on 31 March 2030, so 02:30 does not exist. Read with the winter offset of one
// hour it gives 01:30 UTC, which lies after the change at 01:00 UTC and is therefore shown with
// two hours added, as 03:30.
INSTANTIATE_TEST_SUITE_P(Zones, WakeUpZoneTest,
    testing::Values(
        ZoneCase{"utc", "UTC0", Local(2030, 1, 15, 8, 0), "2030-01-15 08:00:00", "2030-01-15 08:00:00"},
        ZoneCase{"central european winter", "CET-1CEST,M3.5.0,M10.5.0/3", Local(2030, 1, 15, 8, 0),
            "2030-01-15 07:00:00", "2030-01-15 08:00:00"},
        ZoneCase{"central european summer", "CET-1CEST,M3.5.0,M10.5.0/3", Local(2030, 7, 15, 8, 0, 30),
            "2030-07-15 06:00:30", "2030-07-15 08:00:30"},
        ZoneCase{"new york by name", "America/New_York", Local(2030, 1, 15, 8, 0), "2030-01-15 13:00:00",
            "2030-01-15 08:00:00"},
        ZoneCase{"skipped spring hour read as standard time", "Europe/Berlin", Local(2030, 3, 31, 2, 30),
            "2030-03-31 01:30:00", "2030-03-31 03:30:00"}),
    NameOfCase());

class WakeUpTest : public testing::Test {
protected:
    TempDevice device_;
};

TEST_F(WakeUpTest, OneRegistrationPerProgramReplacedOrRemoved)
{
    device::SetConfig("timezone", "UTC0");
    const SYSTEMTIME first = Local(2030, 1, 1, 8, 0);
    const SYSTEMTIME second = Local(2030, 1, 2, 9, 30);
    ASSERT_TRUE(CeRunAppAtTime(QuotedProbePath().c_str(), &first));
    // The same program without quotes replaces the registration.
    ASSERT_TRUE(CeRunAppAtTime(ProbePath().c_str(), &second));
    ASSERT_TRUE(CeRunAppAtTime(u"\"/elsewhere/Other\"", &first));
    auto wakeUps = notify::ListWakeUps();
    ASSERT_EQ(wakeUps.size(), 2u);
    // The list order is part of the check: the program due on 1 January comes before the one due
    // on 2 January, although it was registered last.
    EXPECT_EQ(wakeUps[0].path, u"\"/elsewhere/Other\"");
    // The path text is replaced along with the time: the unquoted form from the second call is
    // what remains.
    EXPECT_EQ(wakeUps[1].path, ProbePath());
    EXPECT_EQ(Text(kernel::MicrosToFields(wakeUps[1].utcMicros)), "2030-01-02 09:30:00");

    // A null time removes the registration. It was last stored without quotes and is removed here
    // by the quoted path, so both forms must match as the same program.
    ASSERT_TRUE(CeRunAppAtTime(QuotedProbePath().c_str(), nullptr));
    // Removing what is not registered succeeds too.
    ASSERT_TRUE(CeRunAppAtTime(QuotedProbePath().c_str(), nullptr));
    wakeUps = notify::ListWakeUps();
    ASSERT_EQ(wakeUps.size(), 1u);
    EXPECT_EQ(wakeUps[0].path, u"\"/elsewhere/Other\"");
}

TEST_F(WakeUpTest, RefusesMissingPathsAndImpossibleTimesAndKeepsTheRegistration)
{
    device::SetConfig("timezone", "UTC0");
    const SYSTEMTIME good = Local(2030, 1, 1, 8, 0);
    ASSERT_TRUE(CeRunAppAtTime(QuotedProbePath().c_str(), &good));
    // Held in a named string because the cases below keep raw pointers into it; a pointer into a
    // temporary would dangle.
    const std::u16string path = QuotedProbePath();
    struct Refused {
        const char16_t* path;
        SYSTEMTIME time;
    };
    // A null path and an empty one come with a valid time; the other three pair the registered
    // path with a day, a month and an hour just out of range.
    const Refused cases[] = {
        {nullptr, good},
        {u"", good},
        {path.c_str(), Local(2030, 2, 30, 8, 0)},
        {path.c_str(), Local(2030, 13, 1, 8, 0)},
        {path.c_str(), Local(2030, 1, 1, 24, 0)},
    };
    for (const auto& c : cases) {
        // Cleared each time so that the error left by the previous case cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(CeRunAppAtTime(c.path, &c.time));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    const auto wakeUps = notify::ListWakeUps();
    // Three of the refused calls named this very program, so a call that stored its time or
    // removed the entry before failing would show up here.
    ASSERT_EQ(wakeUps.size(), 1u);
    EXPECT_EQ(Text(kernel::MicrosToFields(wakeUps[0].utcMicros)), "2030-01-01 08:00:00");
}

TEST_F(WakeUpTest, StartsTheProgramOnceWithAppRunAtTimeNotBeforeItsTime)
{
    device::SetConfig("timezone", "UTC0");
    const SYSTEMTIME time = Local(2030, 1, 1, 8, 0);
    ASSERT_TRUE(CeRunAppAtTime(QuotedProbePath().c_str(), &time));
    // Taken from the store, so the boundary checks below use the exact microsecond the store
    // compares with.
    const std::int64_t due = notify::ListWakeUps().at(0).utcMicros;

    // One microsecond early starts nothing; the exact due time is enough.
    EXPECT_TRUE(notify::StartDueWakeUps(due - 1).empty());
    const auto started = notify::StartDueWakeUps(due);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].error, static_cast<DWORD>(ERROR_SUCCESS));
    // A minute later nothing is left to start, because starting a program also takes its
    // registration out of the store.
    EXPECT_TRUE(notify::StartDueWakeUps(due + 60'000'000).empty());
    EXPECT_TRUE(notify::ListWakeUps().empty());
    ASSERT_TRUE(WaitForProbeStarts(device_.FileSystem(), 1));
    ASSERT_TRUE(WaitForChildrenToEnd());
    EXPECT_EQ(ProbeStarts(device_.FileSystem()), std::vector<std::u16string>{u"AppRunAtTime"});
}

TEST_F(WakeUpTest, FireCommandStartsWhatIsDueAndReportsWhatCannotStart)
{
    device::SetConfig("timezone", "UTC0");
    // The clock is set to midnight UTC at the start of 1 January 2030, so `past` is one minute
    // overdue and `future` is still a day away.
    device::SetClock(kernel::DaysFromCivil(2030, 1, 1) * kernel::SecondsPerDay * kernel::MicrosPerSecond);
    const SYSTEMTIME past = Local(2029, 12, 31, 23, 59);
    const SYSTEMTIME future = Local(2030, 1, 2, 0, 0);
    ASSERT_TRUE(CeRunAppAtTime(QuotedProbePath().c_str(), &past));
    ASSERT_TRUE(CeRunAppAtTime(u"\"/elsewhere/Later\"", &future));

    std::string output;
    ASSERT_EQ(RunProgram("nimbrel-device", {"wakeups", "fire"}, &output), 0);
    EXPECT_NE(output.find("started \"" + kernel::ToUtf8(ProbePath()) + "\""), std::string::npos) << output;
    ASSERT_TRUE(WaitForProbeStarts(device_.FileSystem(), 1));
    EXPECT_EQ(ProbeStarts(device_.FileSystem()), std::vector<std::u16string>{u"AppRunAtTime"});
    auto listed = ToolJson({"wakeups", "--json"});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["path"], "\"/elsewhere/Later\"");

    // A due program that cannot start is reported, and taken all the same.
    ASSERT_TRUE(CeRunAppAtTime(u"\"/elsewhere/Gone\"", &past));
    output.clear();
    // Exit code 1 signals that a due program failed to start. The single entry still listed
    // afterwards is the one for 2 January.
    EXPECT_EQ(RunProgram("nimbrel-device", {"wakeups", "fire"}, &output), 1);
    EXPECT_EQ(ToolJson({"wakeups", "--json"}).size(), 1u);
}

}  // namespace
}  // namespace nimbrel::test
