// A thread as a kernel object: its handle is signalled when the thread ends
// and then holds its exit code. The main thread of a child process is one
// too, ended together with the process.
#pragma once

#include "kernel/KernelObject.h"

namespace nimbrel::kernel {

class ThreadObject : public KernelObject {
public:
    explicit ThreadObject(DWORD id = 0) : id_(id) {}

    bool Waitable() const override { return true; }
    bool IsSignalled() const override { return finished_; }

    DWORD Id() const;
    void SetId(DWORD id);
    // The exit code, or STILL_ACTIVE while the thread runs.
    DWORD ExitCode() const;
    // Marks the thread ended and wakes its waiters.
    void Finish(DWORD exitCode);

private:
    // Guarded by the signal lock.
    DWORD id_;
    bool finished_ = false;
    DWORD exitCode_ = 0;
};

}  // namespace nimbrel::kernel
