// nimbrel-device clock: the built tool sets and shows the device's time in
// the local time of the device's zone, as the platform's functions read it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TimeText.h"
#include "device/Clock.h"
#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::test {
namespace {

// Runs the built tool through RunProgram and checks its effect from two sides: the text or JSON it
// prints, and the clock as the platform and device functions in this process read it. Both sides
// meet in the state of the fixture's TempDevice, so that must exist before a command runs. The
// first test walks one clock through a fixed order of commands, where later steps build on the
// zone and the frozen state set earlier. The parameterised test passes malformed arguments and
// compares the clock before and after.
class ClockCommands : public ::testing::Test {
protected:
    // A non-zero exit is recorded without stopping, and output that is not JSON makes parse throw,
    // which fails the test too.
    nlohmann::json Show()
    {
        std::string output;
        EXPECT_EQ(RunProgram("nimbrel-device", {"clock", "show", "--json"}, &output), 0);
        return nlohmann::json::parse(output);
    }

    TempDevice device;
};

TEST_F(ClockCommands, SetShowAdvanceFreezeAndRun)
{
    ASSERT_EQ(RunProgram("nimbrel-device", {"config", "set", "timezone", "Europe/Berlin"}), 0);
    // Frozen before it is set, so the exact seconds still hold however long the later program
    // starts take.
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "freeze"}), 0);
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "set", "2026-01-01 00:30:00"}), 0);

    // The platform in this process reads the same clock.
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    // Berlin is one hour ahead in January, so 00:30 on 1 January is 23:30 on 31 December, in the
    // previous year.
    EXPECT_EQ(Text(utc), "2025-12-31 23:30:00");
    SYSTEMTIME local{};
    GetLocalTime(&local);
    EXPECT_EQ(Text(local), "2026-01-01 00:30:00");

    nlohmann::json shown = Show();
    EXPECT_EQ(shown["time"], "2026-01-01 00:30:00");
    EXPECT_EQ(shown["utc"], "2025-12-31 23:30:00");
    EXPECT_EQ(shown["timezone"], "Europe/Berlin");
    EXPECT_EQ(shown["offsetMinutes"], 60);
    EXPECT_EQ(shown["daylight"], false);
    EXPECT_EQ(shown["frozen"], true);

    // The step is in seconds and may be negative: 00:30:00 less 1800 seconds is 00:00:00.
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "advance", "-1800"}), 0);
    EXPECT_EQ(Show()["time"], "2026-01-01 00:00:00");

    // A summer time is set and shown in summer time.
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "set", "2026-07-01 12:00:00"}), 0);
    shown = Show();
    // In July the offset is two hours, so 12:00 local time is 10:00 UTC.
    EXPECT_EQ(shown["utc"], "2026-07-01 10:00:00");
    EXPECT_EQ(shown["daylight"], true);

    std::string text;
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "show"}, &text), 0);
    EXPECT_EQ(text, "2026-07-01 12:00:00 Europe/Berlin UTC+02:00 daylight frozen\n");

    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "run"}), 0);
    EXPECT_FALSE(device::ClockFrozen());
    EXPECT_EQ(Show()["frozen"], false);
}

struct MalformedCase {
    std::string name;
    std::vector<std::string> arguments;
};

class MalformedClockCommand : public ::testing::TestWithParam<MalformedCase> {
protected:
    TempDevice device;
};

TEST_P(MalformedClockCommand, FailsAndLeavesTheClockAlone)
{
    device::FreezeClock();
    // The clock is already frozen here, so an exact comparison is possible; on a running clock the
    // two readings would differ anyway.
    const std::int64_t before = device::NowMicros();
    std::vector<std::string> arguments = {"clock"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    std::string output;
    EXPECT_NE(RunProgram("nimbrel-device", arguments, &output), 0);
    EXPECT_EQ(device::NowMicros(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, MalformedClockCommand,
    ::testing::Values(MalformedCase{"DateOnly", {"set", "2026-01-01"}},
                      MalformedCase{"Words", {"set", "tomorrow at noon"}},
                      MalformedCase{"ISOSeparator", {"set", "2026-01-01T10:00:00"}},
                      MalformedCase{"ImpossibleDate", {"set", "2026-02-30 10:00:00"}},
                      MalformedCase{"Hour25", {"set", "2026-01-01 25:00:00"}},
                      MalformedCase{"FractionalSeconds", {"advance", "1.5"}},
                      MalformedCase{"NotANumber", {"advance", "ten"}},
                      MalformedCase{"MissingTime", {"set"}}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
