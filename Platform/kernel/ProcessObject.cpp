#include "kernel/ProcessObject.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "winbase.h"

#include "kernel/Signals.h"
#include "kernel/ThreadObject.h"

namespace nimbrel::kernel {
namespace {

// The exit code the device reports for a host exit status: the program's
// own code, or 128 plus the signal that killed it.
DWORD ExitCodeOf(const siginfo_t& info)
{
    if (info.si_code == CLD_EXITED)
        return static_cast<DWORD>(info.si_status);
    return 128 + static_cast<DWORD>(info.si_status);
}

}  // namespace

std::shared_ptr<ProcessObject> ProcessObject::Watch(pid_t pid, std::shared_ptr<ThreadObject> mainThread)
{
    auto process = std::shared_ptr<ProcessObject>(new ProcessObject(pid, std::move(mainThread)));
    std::thread(WaitForExit, process).detach();
    return process;
}

void ProcessObject::WaitForExit(std::shared_ptr<ProcessObject> process)
{
    siginfo_t info{};
    // WNOWAIT leaves the child a zombie: its id cannot be reused until it is
    // reaped below, after the end has been recorded.
    while (waitid(P_PID, static_cast<id_t>(process->pid_), &info, WEXITED | WNOWAIT) != 0) {
        if (errno != EINTR) {
            info.si_code = CLD_KILLED;
            info.si_status = SIGKILL;
            break;
        }
    }
    DWORD exitCode = 0;
    {
        auto lock = LockSignals();
        if (!process->terminated_)
            process->exitCode_ = ExitCodeOf(info);
        process->finished_ = true;
        exitCode = process->exitCode_;
    }
    int status = 0;
    while (waitpid(process->pid_, &status, 0) < 0 && errno == EINTR) {
    }
    if (process->mainThread_)
        process->mainThread_->Finish(exitCode);
    SignalsChanged();
}

DWORD ProcessObject::ExitCode() const
{
    auto lock = LockSignals();
    return finished_ ? exitCode_ : static_cast<DWORD>(STILL_ACTIVE);
}

bool ProcessObject::Terminate(DWORD exitCode)
{
    auto lock = LockSignals();
    if (finished_)
        return false;
    if (!terminated_) {
        terminated_ = true;
        exitCode_ = exitCode;
    }
    ::kill(pid_, SIGKILL);
    return true;
}

}  // namespace nimbrel::kernel
