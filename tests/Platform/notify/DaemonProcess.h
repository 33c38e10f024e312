// nimbrel-device daemon as a child process of a test, with its standard
// output on a pipe, read line by line with a bound.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "NotifyTesting.h"

namespace nimbrel::test {

// The daemon with its standard output on a pipe, read line by line.
class DaemonProcess {
public:
    DaemonProcess()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        const std::string path = (BinDirectory() / "nimbrel-device").string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            execl(path.c_str(), path.c_str(), "daemon", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        output_ = fds[0];
    }

    ~DaemonProcess()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(output_);
    }

    // Waits until a line that starts with the prefix has been printed (now or
    // before); false at the end of the output or when the bound passes.
    bool WaitForLine(const std::string& prefix)
    {
        const auto deadline = std::chrono::steady_clock::now() + Bound;
        do {
            for (const auto& line : lines_) {
                if (line.starts_with(prefix))
                    return true;
            }
        } while (ReadMore(deadline));
        return false;
    }

    // Sends SIGTERM, reads the rest of the output and returns the exit code.
    int Stop()
    {
        kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + Bound;
        while (ReadMore(deadline)) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string Lines() const
    {
        std::string text;
        for (const auto& line : lines_)
            text += line + '\n';
        return text;
    }

private:
    // Reads what the daemon printed next into whole lines; false at the end
    // of the output or at the deadline.
    bool ReadMore(std::chrono::steady_clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{output_, POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char chunk[512];
        const ssize_t count = read(output_, chunk, sizeof chunk);
        if (count <= 0)
            return false;
        buffer_.append(chunk, static_cast<std::size_t>(count));
        for (auto end = buffer_.find('\n'); end != std::string::npos; end = buffer_.find('\n')) {
            lines_.push_back(buffer_.substr(0, end));
            buffer_.erase(0, end + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffer_;
    std::vector<std::string> lines_;
};

}  // namespace nimbrel::test
