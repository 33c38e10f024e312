#include "ProgramProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "user/ProcessRequests.h"

namespace nimbrel::test {
namespace {

using Clock = std::chrono::steady_clock;

int ExitCodeOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// How often the run/ folder is read while waiting for a window to appear.
constexpr auto WindowPollInterval = std::chrono::milliseconds(10);

}  // namespace

ProgramProcess::ProgramProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    const std::string path = program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The device has no current folder; the program's own folder is the
        // one the platform searches first anyway, so nothing is found through
        // the test's folder that the program would not find on its own.
        if (chdir(program.parent_path().c_str()) != 0)
            _exit(126);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    // Its end makes the descriptor readable: waiting needs no polling.
    pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ProgramProcess::~ProgramProcess()
{
    if (!exitCode_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (pidFd_ >= 0)
        close(pidFd_);
}

std::optional<int> ProgramProcess::WaitForExit(std::chrono::milliseconds bound)
{
    if (exitCode_)
        return exitCode_;
    if (pidFd_ >= 0) {
        pollfd ended{pidFd_, POLLIN, 0};
        if (poll(&ended, 1, static_cast<int>(bound.count())) <= 0)
            return std::nullopt;
    }
    int status = 0;
    // Without a descriptor (an old kernel) the wait just blocks.
    if (waitpid(pid_, &status, pidFd_ >= 0 ? WNOHANG : 0) != pid_)
        return std::nullopt;
    exitCode_ = ExitCodeOf(status);
    return exitCode_;
}

std::optional<ProcessWindow> WaitForWindow(
    pid_t pid, const std::function<bool(const ProcessWindow&)>& wanted, std::chrono::milliseconds bound)
{
    const auto deadline = Clock::now() + bound;
    for (;;) {
        for (const auto& process : user::DeviceProcesses(false)) {
            if (process.pid != static_cast<DWORD>(pid))
                continue;
            for (const auto& listed : process.windows) {
                const ProcessWindow window{listed.hwnd, listed.className, listed.title, listed.visible};
                if (wanted(window))
                    return window;
            }
        }
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(WindowPollInterval);
    }
}

std::optional<ProcessWindow> WaitForWindow(pid_t pid, LPCWSTR className, std::chrono::milliseconds bound)
{
    const std::u16string wanted = className;
    return WaitForWindow(pid, [&](const ProcessWindow& window) { return window.className == wanted; }, bound);
}

std::optional<int> ServeUntilExit(ProgramProcess& program, std::chrono::milliseconds bound)
{
    const auto deadline = Clock::now() + bound;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (const auto code = program.WaitForExit(WindowPollInterval))
            return code;
        if (Clock::now() >= deadline)
            return std::nullopt;
    }
}

}  // namespace nimbrel::test
