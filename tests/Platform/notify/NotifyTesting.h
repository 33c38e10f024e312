// Helpers of the notification tests: the probe program and waiting, with a
// bound, for the files its starts leave and for the processes this thread
// started to end.
#pragma once

#include <sys/inotify.h>
#include <sys/syscall.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/Unicode.h"
#include "support/TempDevice.h"

namespace nimbrel::test {

constexpr auto Bound = std::chrono::seconds(30);

inline std::u16string ProbePath()
{
    return kernel::FromUtf8((BinDirectory() / "notify-probe").string());
}

// As the program registers itself: its path in double quotes.
inline std::u16string QuotedProbePath()
{
    return u"\"" + ProbePath() + u"\"";
}

inline std::u16string ReadUtf16File(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

// The command lines of the probe starts so far, sorted.
inline std::vector<std::u16string> ProbeStarts(const std::filesystem::path& fileSystem)
{
    std::vector<std::u16string> lines;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fileSystem, error)) {
        if (entry.path().filename().string().starts_with("notify-probe-"))
            lines.push_back(ReadUtf16File(entry.path()));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Waits until at least `count` probe files are complete (the probe closed
// them); false when the bound passed first.
inline bool WaitForProbeStarts(const std::filesystem::path& fileSystem, std::size_t count)
{
    std::filesystem::create_directories(fileSystem);
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0)
        return false;
    inotify_add_watch(watch, fileSystem.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    bool reached = false;
    while (!(reached = ProbeStarts(fileSystem).size() >= count)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd entry{watch, POLLIN, 0};
        if (poll(&entry, 1, static_cast<int>(left.count())) > 0) {
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {
            }
        }
    }
    close(watch);
    return reached;
}

// Waits until every process that this thread started has ended; false when
// the bound passed first. The platform starts programs on the thread that
// made the change, so this says that every start a write caused is over.
inline bool WaitForChildrenToEnd()
{
    const auto tid = static_cast<long>(syscall(SYS_gettid));
    std::ifstream list("/proc/self/task/" + std::to_string(tid) + "/children");
    std::vector<int> handles;
    pid_t pid = 0;
    while (list >> pid) {
        const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        if (handle >= 0)
            handles.push_back(handle);
    }
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    bool ended = true;
    for (const int handle : handles) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{handle, POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            ended = false;
        close(handle);
    }
    return ended;
}

}  // namespace nimbrel::test
