// The real programs of the bin folder, run beside an end-to-end test on the
// test's device ($NIMBREL_DEVICE, set by TempDevice).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "windows.h"

namespace nimbrel::test {

// A program started without waiting for it; killed and reaped when the
// object goes while it still runs.
class ProgramProcess {
public:
    ProgramProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t Pid() const { return pid_; }

    // The exit code once the program ended within `bound`; none while it
    // still runs at the end of it.
    std::optional<int> WaitForExit(std::chrono::milliseconds bound = std::chrono::seconds(30));
    // Whether it still runs, without waiting.
    bool Running() { return !WaitForExit(std::chrono::milliseconds(0)); }

private:
    pid_t pid_ = -1;
    int pidFd_ = -1;
    std::optional<int> exitCode_;
};

// A top-level window of another process of the device, as that process
// lists it in the device's run/ folder.
struct ProcessWindow {
    HWND hwnd = nullptr;
    std::u16string className;
    std::u16string title;
    bool visible = false;
};

// The first top-level window of the process, the top of its z-order first,
// that the process lists within `bound` and that `wanted` accepts.
std::optional<ProcessWindow> WaitForWindow(pid_t pid, const std::function<bool(const ProcessWindow&)>& wanted,
    std::chrono::milliseconds bound = std::chrono::seconds(30));

// The same for the window with that class.
std::optional<ProcessWindow> WaitForWindow(
    pid_t pid, LPCWSTR className, std::chrono::milliseconds bound = std::chrono::seconds(30));

// Serves what other processes send to this thread's windows until the
// program ends; its exit code, or none when it still runs after `bound`.
std::optional<int> ServeUntilExit(ProgramProcess& program, std::chrono::milliseconds bound = std::chrono::seconds(30));

}  // namespace nimbrel::test
