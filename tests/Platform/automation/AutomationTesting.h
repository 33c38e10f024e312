// What the automation suites share: the test program started in a process
// of its own (killed at the end of the test), and nimbrel-device run with
// its output and errors read.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nimbrel::test {

class TestProgram {
public:
    // Starts automation-program with the arguments.
    explicit TestProgram(const std::vector<std::string>& arguments = {});
    ~TestProgram();
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    pid_t Pid() const { return pid_; }
    // The first line the program prints (empty when it ends first).
    std::string ReadLine();
    // The exit code once the program ended, nothing when it still runs
    // after `bound` (or was killed by a signal: -1).
    std::optional<int> WaitForExit(std::chrono::milliseconds bound);

private:
    pid_t pid_ = -1;
    int output_ = -1;
    bool ended_ = false;
};

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs nimbrel-device with the arguments.
ToolResult RunTool(const std::vector<std::string>& arguments);

// `ui tree --json` (with --class when given); fails the test when it fails.
nlohmann::json Tree(const std::string& className = {});

// The first window of the tree (depth first) with this control id; a
// top-level window for id 0 is the one in front. Null when none.
const nlohmann::json* FindWindow(const nlohmann::json& tree, int id);

// Waits until the form shows its status line (its first paint is done).
void WaitForForm();

}  // namespace nimbrel::test
