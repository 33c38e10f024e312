// CreateThread and the functions about the running thread: its id, its exit,
// pauses and the tick count.
#include "winbase.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <system_error>
#include <thread>

#include "kernel/KernelObject.h"
#include "kernel/ThreadObject.h"

using nimbrel::kernel::ThreadObject;

namespace {

// Thrown by ExitThread on a thread that CreateThread started, so that the
// thread's stack unwinds to its start and its exit code is recorded there.
struct ThreadExit {
    DWORD exitCode;
};

thread_local bool startedByCreateThread = false;

void RunThread(std::shared_ptr<ThreadObject> thread, LPTHREAD_START_ROUTINE start, LPVOID parameter,
    std::promise<void> started)
{
    startedByCreateThread = true;
    thread->SetId(GetCurrentThreadId());
    started.set_value();
    DWORD exitCode = 0;
    try {
        exitCode = start(parameter);
    } catch (const ThreadExit& exit) {
        exitCode = exit.exitCode;
    }
    thread->Finish(exitCode);
}

}  // namespace

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE startAddress, LPVOID parameter,
    DWORD creationFlags, LPDWORD threadId)
{
    // The stack size is a hint the host's default always satisfies. A
    // suspended start is not offered: nothing on the device asks for it.
    if (!startAddress || (creationFlags & ~static_cast<DWORD>(STACK_SIZE_PARAM_IS_A_RESERVATION))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>();
    try {
        std::promise<void> started;
        auto running = started.get_future();
        std::thread(RunThread, thread, startAddress, parameter, std::move(started)).detach();
        running.wait();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId)
        *threadId = thread->Id();
    return nimbrel::kernel::InsertHandle(std::move(thread));
}

void WINAPI ExitThread(DWORD exitCode)
{
    if (startedByCreateThread)
        throw ThreadExit{exitCode};
    // A thread the platform did not start (the program's main thread) has
    // nobody waiting for its code.
    pthread_exit(nullptr);
}

BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode)
{
    const auto thread = nimbrel::kernel::LookupHandleAs<ThreadObject>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *exitCode = thread->ExitCode();
    return TRUE;
}

DWORD WINAPI GetCurrentThreadId()
{
    return static_cast<DWORD>(gettid());
}

DWORD WINAPI GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

void WINAPI Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD WINAPI GetTickCount()
{
    // Milliseconds since the host started, wrapping after 49.7 days as the
    // device's count does.
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
