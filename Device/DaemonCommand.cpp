// daemon: the device's services in the foreground. It starts each program
// registered with CeRunAppAtTime at its time, never before it by the device
// clock, with the command line "AppRunAtTime" (a time that passed while no
// daemon ran starts at once), and keeps the state value of the local time
// current, at each new minute and whenever the clock is set, so that the
// notifications on it fire. One daemon per device: a lock in run/. SIGINT
// and SIGTERM end it cleanly.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Commands.h"
#include "device/Clock.h"
#include "device/DeviceDirectory.h"
#include "kernel/CivilTime.h"
#include "kernel/TimeZone.h"
#include "notify/RegistrationStore.h"
#include "notify/TimeState.h"
#include "notify/WakeUps.h"

namespace nimbrel::tool {
namespace {

// How often the clock and the wake-ups are looked at: a wake-up starts at
// most this late, and a clock set by another process is noticed this soon.
constexpr int PollMs = 200;
// A reading this far from the expected one means that the clock was set.
constexpr std::int64_t ClockJumpMicros = 1'000'000;
constexpr std::int64_t MicrosPerMinute = 60 * kernel::MicrosPerSecond;

// The lock that keeps a second daemon off the device; the kernel releases
// it when the process ends, however it ends.
class DaemonLock {
public:
    DaemonLock()
    {
        device::EnsureLayout();
        const auto path = device::RunDirectory() / "daemon.lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            throw CommandError("daemon: cannot open " + path.string());
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            throw CommandError("daemon: a daemon already runs on the device in " + device::Directory().string());
        }
    }
    ~DaemonLock() { ::close(fd_); }
    DaemonLock(const DaemonLock&) = delete;
    DaemonLock& operator=(const DaemonLock&) = delete;

private:
    int fd_ = -1;
};

// SIGINT and SIGTERM turn into a byte on a pipe that the loop waits on. The
// signals are caught rather than blocked, because a blocked signal would
// stay blocked in the programs the daemon starts.
int stopPipe[2] = {-1, -1};

extern "C" void OnStopSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(stopPipe[1], &byte, 1);
    errno = saved;
}

class StopSignals {
public:
    StopSignals()
    {
        if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
            throw CommandError("daemon: cannot create its signal pipe");
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopSignals()
    {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
        ::close(stopPipe[0]);
        ::close(stopPipe[1]);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Waits up to the time; true when a stop signal came.
    bool Wait(int timeoutMs)
    {
        pollfd entry{stopPipe[0], POLLIN, 0};
        const int ready = ::poll(&entry, 1, timeoutMs);
        return ready > 0 && (entry.revents & POLLIN);
    }

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

// Notices that the device clock was set (by another process, too): while the
// clock runs it moves with the host clock, while it is frozen it stands; a
// reading far from both means that someone set it.
class ClockWatch {
public:
    bool Moved(std::int64_t deviceNow, std::int64_t hostNow)
    {
        const bool first = !started_;
        const std::int64_t running = lastDevice_ + (hostNow - lastHost_);
        const bool moved = first || (std::llabs(deviceNow - running) > ClockJumpMicros &&
                                     std::llabs(deviceNow - lastDevice_) > ClockJumpMicros);
        started_ = true;
        lastDevice_ = deviceNow;
        lastHost_ = hostNow;
        return moved;
    }

private:
    bool started_ = false;
    std::int64_t lastDevice_ = 0;
    std::int64_t lastHost_ = 0;
};

class Daemon {
public:
    void Run()
    {
        // The line comes after the first look, so whoever waits for it knows
        // that overdue wake-ups have started and the time state is written.
        SafeTick();
        std::cout << "daemon: running on the device in " << device::Directory().string() << std::endl;
        while (!signals_.Wait(PollMs))
            SafeTick();
        std::cout << "daemon: stopped" << std::endl;
    }

private:
    void SafeTick()
    {
        try {
            Tick();
        } catch (const std::exception& error) {
            // A busy or failing device.db is retried at the next tick.
            std::cerr << "nimbrel-device: daemon: " << error.what() << std::endl;
        }
    }

    // The time state first: a program started for its wake-up then already
    // reads the new time.
    void Tick()
    {
        const std::int64_t now = device::NowMicros();
        const std::int64_t host = device::HostNowMicros();
        const std::int64_t minute = kernel::FloorDiv(kernel::UtcToLocalMicros(now), MicrosPerMinute);
        const bool clockSet = clock_.Moved(now, host);
        if (clockSet || minute != lastMinute_) {
            if (const LONG error = notify::WriteTimeState(now); error != ERROR_SUCCESS)
                std::cerr << "nimbrel-device: daemon: the time state cannot be written (error " << error << ")"
                          << std::endl;
            lastMinute_ = minute;
            // Once a minute: window registrations of ended processes go.
            notify::ListRegistrations();
        }
        ReportStartedWakeUps(notify::StartDueWakeUps(now));
    }

    DaemonLock lock_;
    StopSignals signals_;
    ClockWatch clock_;
    std::int64_t lastMinute_ = 0;
};

}  // namespace

void AddDaemonCommand(CLI::App& app)
{
    app.add_subcommand("daemon", "run the device's services in the foreground (wake-ups, the time state) until "
                                 "SIGINT or SIGTERM")
        ->callback([] {
            Daemon daemon;
            daemon.Run();
        });
}

}  // namespace nimbrel::tool
