/*
 * Checks a device clock that runs along with the host's or stands still, and that can be set and
 * advanced in either state as the tests need. Readings of a running clock are compared within five
 * seconds, those of a frozen one exactly.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "device/Clock.h"
#include "support/TempDevice.h"

namespace nimbrel::device {
namespace {

// Clock readings are in microseconds.
constexpr std::int64_t Second = 1'000'000;
// 2026-12-22 08:00:00 UTC.
constexpr std::int64_t SomeInstant = 1'797'926'400LL * Second;

class Clock : public ::testing::Test {
protected:
    test::TempDevice device;
};

TEST_F(Clock, RunsWithHostClockByDefault)
{
    const auto host = HostNowMicros();
    EXPECT_NEAR(static_cast<double>(NowMicros()), static_cast<double>(host), 5.0 * Second);
    EXPECT_FALSE(ClockFrozen());
}

TEST_F(Clock, FrozenClockStaysAndMovesOnlyWhenSetOrAdvanced)
{
    FreezeClock();
    SetClock(SomeInstant);
    EXPECT_EQ(NowMicros(), SomeInstant);
    AdvanceClock(90 * Second);
    EXPECT_EQ(NowMicros(), SomeInstant + 90 * Second);
    EXPECT_TRUE(ClockFrozen());
}

TEST_F(Clock, RunningClockKeepsOffsetAfterSet)
{
    SetClock(SomeInstant);
    const auto reading = NowMicros();
    EXPECT_GE(reading, SomeInstant);
    EXPECT_LT(reading, SomeInstant + 5 * Second);
    RunClock();  // already running: nothing changes
    // A jump back would mean that RunClock had dropped the offset.
    EXPECT_GE(NowMicros(), reading);
}

TEST_F(Clock, UnfreezingRunsOnFromTheFrozenReading)
{
    FreezeClock();
    SetClock(SomeInstant);
    RunClock();
    const auto reading = NowMicros();
    EXPECT_GE(reading, SomeInstant);
    EXPECT_LT(reading, SomeInstant + 5 * Second);
}

TEST_F(Clock, SettingInOneProcessIsSeenByAnother)
{
    FreezeClock();
    SetClock(SomeInstant);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code and leaves with _exit, so it runs neither the
    // remaining tests nor the fixture's destructors.
    if (child == 0) {
        // A fresh connection in the child, as in any other process.
        _exit(NowMicros() == SomeInstant ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code has a meaning just when the child exited normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace nimbrel::device
