/*
 * Starts the programs the suites need and turns what the tool prints into values a test can check.
 * Spawn forks and execs both: TestProgram keeps its child running with a pipe on its output, while
 * RunTool blocks until its child has ended. Tree parses the tool's JSON, and FindWindow returns
 * pointers into that JSON, so the tree must outlive them. A test starts a program, waits with
 * WaitForForm, then sends commands and reads trees.
 */
#include "AutomationTesting.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, int out, int err)
{
    const std::string path = (BinDirectory() / program).string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        if (out >= 0)
            dup2(out, STDOUT_FILENO);
        if (err >= 0)
            dup2(err, STDERR_FILENO);
        execv(path.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process; RunTool then reports 127.
        _exit(127);
    }
    return child;
}

const nlohmann::json* FindIn(const nlohmann::json& windows, int id)
{
    for (const auto& window : windows) {
        if (window.value("id", 0) == id)
            return &window;
        if (const auto* found = FindIn(window["children"], id))
            return found;
    }
    return nullptr;
}

}  // namespace

TestProgram::TestProgram(const std::vector<std::string>& arguments)
{
    int fds[2];
    // The copy that dup2 makes in the child loses the close-on-exec flag, so the program keeps its
    // output while tools started later do not inherit this pipe.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = Spawn("automation-program", arguments, fds[1], -1);
    // With the parent's write end closed, ReadLine sees the end of the output when the program
    // ends.
    close(fds[1]);
    output_ = fds[0];
}

TestProgram::~TestProgram()
{
    if (!ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(output_);
}

std::string TestProgram::ReadLine()
{
    std::string line;
    char c;
    while (read(output_, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

std::optional<int> TestProgram::WaitForExit(std::chrono::milliseconds bound)
{
    if (ended_)
        return std::nullopt;
    // waitpid has no time limit, so the wait is a poll on a process descriptor, which becomes
    // readable when the child ends. The child is not reaped before that, so its pid cannot pass to
    // another process.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (fd < 0)
        return std::nullopt;
    pollfd ended{fd, POLLIN, 0};
    const int ready = poll(&ended, 1, static_cast<int>(bound.count()));
    close(fd);
    if (ready <= 0)
        return std::nullopt;
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ToolResult RunTool(const std::vector<std::string>& arguments)
{
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = Spawn("nimbrel-device", arguments, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    ToolResult result;
    std::array<pollfd, 2> fds{pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}};
    std::array<std::string*, 2> texts{&result.out, &result.err};
    int open = 2;
    // Both pipes are drained together: reading one to its end first could leave the tool blocked
    // on the other once that is full.
    while (open > 0 && poll(fds.data(), fds.size(), -1) > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || !fds[i].revents)
                continue;
            std::array<char, 4096> buffer;
            const ssize_t count = read(fds[i].fd, buffer.data(), buffer.size());
            if (count > 0) {
                texts[i]->append(buffer.data(), static_cast<std::size_t>(count));
                continue;
            }
            close(fds[i].fd);
            // poll skips a negative descriptor and sets its revents to 0, so a finished pipe drops
            // out of the loop.
            fds[i].fd = -1;
            --open;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A death by signal is reported as a shell does it: SIGKILL (9) gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

nlohmann::json Tree(const std::string& className)
{
    std::vector<std::string> arguments{"ui", "tree", "--json"};
    if (!className.empty())
        arguments.insert(arguments.end(), {"--class", className});
    const ToolResult result = RunTool(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto tree = nlohmann::json::parse(result.out, nullptr, false);
    EXPECT_FALSE(tree.is_discarded()) << result.out;
    return tree.is_discarded() ? nlohmann::json::object() : tree;
}

const nlohmann::json* FindWindow(const nlohmann::json& tree, int id)
{
    if (!tree.contains("windows"))
        return nullptr;
    if (id != 0)
        return FindIn(tree["windows"], id);
    for (const auto& window : tree["windows"]) {
        if (window.value("foreground", false))
            return &window;
    }
    return nullptr;
}

void WaitForForm()
{
    const ToolResult ready = RunTool({"ui", "wait", "--text", "Ready", "--timeout", "30"});
    ASSERT_EQ(ready.exitCode, 0) << ready.err;
}

}  // namespace nimbrel::test
