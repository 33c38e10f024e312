// nimbrel-device daemon as a child process: it starts a registered program at
// its wake-up time on a moved device clock (or at once for a time that passed
// while no daemon ran), with "AppRunAtTime", once; it writes the time state
// when the clock is set; a second daemon is refused; SIGTERM ends it.
#include <gtest/gtest.h>

#include <cstring>

#include "windows.h"
#include "snapi.h"

#include "DaemonProcess.h"
#include "NotifyTesting.h"
#include "device/Clock.h"
#include "device/Config.h"
#include "kernel/CivilTime.h"
#include "kernel/TimeZone.h"
#include "notify/WakeUps.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

std::int64_t UtcMicros(int year, int month, int day, int hour, int minute)
{
    return (kernel::DaysFromCivil(year, month, day) * kernel::SecondsPerDay + hour * 3600 + minute * 60) *
           kernel::MicrosPerSecond;
}

// The local time that the time state holds.
std::int64_t TimeStateLocalMicros()
{
    FILETIME local{};
    HKEY key = nullptr;
    if (RegOpenKeyExW(SN_TIME_ROOT, SN_TIME_PATH, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD type = 0;
    DWORD size = sizeof local;
    const LONG result = RegQueryValueExW(key, SN_TIME_VALUE, nullptr, &type, reinterpret_cast<BYTE*>(&local), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_BINARY || size != sizeof local)
        return 0;
    return kernel::MicrosFromTicks(kernel::TicksOf(local));
}

struct DaemonCase {
    std::string name;
    // The wake-up in local time (the zone is UTC+1 in winter), relative to
    // the clock when the daemon starts.
    int wakeUpMinutes;
    // Where `clock set` puts the device while the daemon runs; none: not set.
    std::optional<std::string> clockSet;
};

void PrintTo(const DaemonCase& c, std::ostream* out)
{
    *out << c.name;
}

class DaemonTest : public testing::TestWithParam<DaemonCase> {
protected:
    void SetUp() override
    {
        device::SetConfig("timezone", "CET-1CEST,M3.5.0,M10.5.0/3");
        // 2030-01-15 07:00 local.
        device::SetClock(UtcMicros(2030, 1, 15, 6, 0));
    }

    TempDevice device_;
};

TEST_P(DaemonTest, StartsTheProgramAtItsTimeOnce)
{
    const auto& c = GetParam();
    SYSTEMTIME wakeUp{};
    wakeUp.wYear = 2030;
    wakeUp.wMonth = 1;
    wakeUp.wDay = 15;
    wakeUp.wHour = static_cast<WORD>(7 + c.wakeUpMinutes / 60);
    wakeUp.wMinute = static_cast<WORD>(c.wakeUpMinutes % 60);
    if (c.wakeUpMinutes < 0) {
        wakeUp.wHour = 6;
        wakeUp.wMinute = static_cast<WORD>(60 + c.wakeUpMinutes);
    }
    ASSERT_TRUE(CeRunAppAtTime(QuotedProbePath().c_str(), &wakeUp));

    DaemonProcess daemon;
    ASSERT_TRUE(daemon.WaitForLine("daemon: running")) << daemon.Lines();
    // The daemon has looked once: the time state is written.
    EXPECT_NE(TimeStateLocalMicros(), 0);
    if (c.clockSet) {
        // Not yet: the time is ahead.
        EXPECT_EQ(notify::ListWakeUps().size(), 1u);
        EXPECT_TRUE(ProbeStarts(device_.FileSystem()).empty());
        std::string output;
        ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "set", *c.clockSet}, &output), 0);
    }
    ASSERT_TRUE(WaitForProbeStarts(device_.FileSystem(), 1)) << daemon.Lines();
    ASSERT_TRUE(daemon.WaitForLine("started")) << daemon.Lines();
    EXPECT_EQ(ProbeStarts(device_.FileSystem()), std::vector<std::u16string>{u"AppRunAtTime"});
    EXPECT_TRUE(notify::ListWakeUps().empty());
    if (c.clockSet) {
        // The clock was set: the time state moved with it before the start.
        const std::int64_t local = TimeStateLocalMicros();
        EXPECT_GE(local, UtcMicros(2030, 1, 15, 8, 0));
        EXPECT_LT(local, UtcMicros(2030, 1, 15, 8, 1));
    }
    EXPECT_EQ(daemon.Stop(), 0);
    EXPECT_NE(daemon.Lines().find("started \"" + kernel::ToUtf8(ProbePath()) + "\""), std::string::npos)
        << daemon.Lines();
}

INSTANTIATE_TEST_SUITE_P(WakeUps, DaemonTest,
    testing::Values(DaemonCase{"time reached by setting the clock", 60, "2030-01-15 08:00:00"},
        DaemonCase{"time passed while no daemon ran", -10, std::nullopt}),
    NameOfCase());

TEST(Daemon, OnlyOneRunsOnADeviceAndSigtermEndsIt)
{
    TempDevice device;
    DaemonProcess daemon;
    ASSERT_TRUE(daemon.WaitForLine("daemon: running")) << daemon.Lines();
    std::string output;
    EXPECT_EQ(RunProgram("nimbrel-device", {"daemon"}, &output), 1);
    EXPECT_EQ(daemon.Stop(), 0);
    EXPECT_NE(daemon.Lines().find("daemon: stopped"), std::string::npos) << daemon.Lines();
    // The lock goes with the daemon.
    DaemonProcess next;
    ASSERT_TRUE(next.WaitForLine("daemon: running")) << next.Lines();
    EXPECT_EQ(next.Stop(), 0);
}

}  // namespace
}  // namespace nimbrel::test
