// A child process started by CreateProcessW. Its handle is signalled when
// the process ends and then holds the exit code. A watcher thread waits for
// the host process and reaps it only after the end is recorded, so the
// process id stays the child's for as long as TerminateProcess may use it.
#pragma once

#include <sys/types.h>

#include <memory>

#include "kernel/KernelObject.h"

namespace nimbrel::kernel {

class ThreadObject;

class ProcessObject : public KernelObject {
public:
    // Starts watching the child `pid`; `mainThread` ends with it.
    static std::shared_ptr<ProcessObject> Watch(pid_t pid, std::shared_ptr<ThreadObject> mainThread);

    bool Waitable() const override { return true; }
    bool IsSignalled() const override { return finished_; }

    DWORD Id() const { return static_cast<DWORD>(pid_); }
    // The exit code, or STILL_ACTIVE while the process runs.
    DWORD ExitCode() const;
    // Kills the process; its exit code becomes `exitCode`. False when it
    // has already ended.
    bool Terminate(DWORD exitCode);

private:
    ProcessObject(pid_t pid, std::shared_ptr<ThreadObject> mainThread)
        : pid_(pid), mainThread_(std::move(mainThread)) {}
    static void WaitForExit(std::shared_ptr<ProcessObject> process);

    const pid_t pid_;
    const std::shared_ptr<ThreadObject> mainThread_;
    // Guarded by the signal lock.
    bool finished_ = false;
    bool terminated_ = false;
    DWORD exitCode_ = 0;
};

}  // namespace nimbrel::kernel
