/*
 * Runs the tool's "ui wait" command against a test program and checks the exit code and standard
 * error. A table of cases drives one parameterized test, whose fixture waits for the form before
 * the command runs. Two further tests cover a wait launched before the program is constructed and
 * a call that names nothing to wait for.
 */
#include <gtest/gtest.h>

#include <future>

#include "AutomationIds.h"
#include "AutomationTesting.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

struct WaitCase {
    std::string name;
    std::vector<std::string> arguments;  // after "ui wait"
    int exitCode;
    std::string error;  // what standard error says, when it fails
};

void PrintTo(const WaitCase& c, std::ostream* out)
{
    *out << c.name;
}

class UiWaitTest : public ::testing::TestWithParam<WaitCase> {
protected:
    void SetUp() override { WaitForForm(); }

    // Declared before program_, so it is constructed first and destroyed last: the program lives
    // within the device's lifetime.
    TempDevice device_;
    TestProgram program_;
};

TEST_P(UiWaitTest, FindsWhatIsShownOrTimesOut)
{
    const auto& c = GetParam();
    std::vector<std::string> arguments{"ui", "wait"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ToolResult result = RunTool(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    // The whole of standard error must match, prefix and newline included; a case without an error
    // demands that nothing was printed.
    EXPECT_EQ(result.err, c.error.empty() ? "" : "nimbrel-device: " + c.error + "\n");
}

INSTANTIATE_TEST_SUITE_P(Form, UiWaitTest,
    ::testing::Values(WaitCase{"DrawnText", {"--text", "Name:"}, 0, ""},
        WaitCase{"PartOfADrawnText", {"--text", "otif"}, 0, ""},
        WaitCase{"WindowText", {"--text", "Form"}, 0, ""},
        WaitCase{"Dialog", {"--dialog", std::to_string(IDD_FORM)}, 0, ""},
        WaitCase{"TextNotShown", {"--text", "Nowhere", "--timeout", "0.2"}, 1,
            "no visible window shows \"Nowhere\" (waited 0.2 s)"},
        WaitCase{"DialogNotShown", {"--dialog", std::to_string(IDD_SECOND), "--timeout", "0.2"}, 1,
            "no dialog made from the template 601 is visible (waited 0.2 s)"}),
    NameOfCase());

TEST(UiWaitStartTest, WaitsForAProgramThatIsStarting)
{
    TempDevice device;
    // std::launch::async starts the tool on its own thread. A deferred launch would run it only in
    // get(), after the program was constructed.
    auto waiting = std::async(std::launch::async, [] {
        return RunTool({"ui", "wait", "--dialog", std::to_string(IDD_FORM), "--timeout", "30"});
    });
    TestProgram program;
    const ToolResult result = waiting.get();
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST(UiWaitStartTest, NeedsATextOrADialog)
{
    TempDevice device;
    const ToolResult result = RunTool({"ui", "wait"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("--text T or --dialog ID"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace nimbrel::test
