/*
 * Checks how the tool picks a program, closes it and reports that none is there. The tests start
 * programs of their own, drive them through RunTool and compare exit codes and whole error texts,
 * so a reworded message must be changed here too. The UiErrorTest cases start no program at all.
 * In each test the TempDevice is declared before the programs, so it is destroyed after they have
 * been ended.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include "windows.h"

#include "AutomationIds.h"
#include "AutomationTesting.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

using nlohmann::json;
using std::chrono::seconds;

// An upper limit, not a delay: WaitForExit returns as soon as the program ends.
constexpr auto kExitBound = std::chrono::milliseconds(seconds(20));

TEST(UiProcessTest, ClassPicksAHiddenProgram)
{
    TempDevice device;
    TestProgram hidden({"hidden", "AutoHidden"});
    // A wait for text cannot see hidden windows, so this program tells on its output when it is
    // up.
    ASSERT_EQ(hidden.ReadLine(), "ready");
    TestProgram form;
    WaitForForm();

    // The form is in front; the hidden program is found by its class, in
    // whatever letter case.
    EXPECT_EQ(Tree().value("pid", 0), form.Pid());
    const json tree = Tree("autohidden");
    EXPECT_EQ(tree.value("pid", 0), hidden.Pid());
    // Stops the test unless there is exactly one window, as the next lines index it.
    ASSERT_EQ(tree["windows"].size(), 1u);
    EXPECT_EQ(tree["windows"][0]["class"], "AutoHidden");
    EXPECT_EQ(tree["windows"][0]["visible"], false);
    EXPECT_EQ(tree["softkeys"], json::array());

    // Hidden windows are never found by a wait.
    const ToolResult wait = RunTool({"ui", "wait", "--class", "AutoHidden", "--text", "Hidden", "--timeout", "0.2"});
    // The text does exist in no visible window, so the wait runs out after 0.2 s and the tool
    // exits with 1.
    EXPECT_EQ(wait.exitCode, 1);

    const ToolResult missing = RunTool({"ui", "tree", "--class", "NoSuchClass"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "nimbrel-device: no running program has a window of the class \"NoSuchClass\"\n");

    // Closing the hidden program leaves the form running.
    ASSERT_EQ(RunTool({"ui", "--class", "AutoHidden", "close"}).exitCode, 0);
    // An empty result (still running at the bound) is not equal to 0, so this checks both that the
    // program ended and its exit code.
    EXPECT_EQ(hidden.WaitForExit(kExitBound), 0);
    EXPECT_FALSE(form.WaitForExit(std::chrono::milliseconds(0)).has_value());
}

TEST(UiProcessTest, CloseEndsTheProgram)
{
    TempDevice device;
    TestProgram form;
    WaitForForm();
    const ToolResult result = RunTool({"ui", "close"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(form.WaitForExit(kExitBound), IDCANCEL);
}

TEST(UiProcessTest, CloseGoesToTheMainWindow)
{
    TempDevice device;
    TestProgram form;
    WaitForForm();
    // Two steps down from the name field reach the button, and Action opens its dialog.
    ASSERT_EQ(RunTool({"ui", "keys", "Down", "Down", "Action"}).exitCode, 0);
    // The form, not the dialog in front, is asked to close: the dialog
    // stays until it is answered, then the program ends.
    ASSERT_EQ(RunTool({"ui", "close"}).exitCode, 0);
    // A timeout of 0 looks once at the present state: the dialog must still be up straight after
    // the close.
    EXPECT_EQ(RunTool({"ui", "wait", "--dialog", std::to_string(IDD_SECOND), "--timeout", "0"}).exitCode, 0);
    EXPECT_FALSE(form.WaitForExit(std::chrono::milliseconds(0)).has_value());
    ASSERT_EQ(RunTool({"ui", "keys", "Back"}).exitCode, 0);
    // The earlier close request takes effect once Back has dismissed the dialog; no second close
    // is sent.
    EXPECT_EQ(form.WaitForExit(kExitBound), IDCANCEL);
}

TEST(UiProcessTest, AProgramThatEndsOnAKey)
{
    TempDevice device;
    {
        // The inner block destroys the first program before the second starts, so the second
        // WaitForForm cannot be met by the first form.
        TestProgram form;
        WaitForForm();
        // Back cancels the form: the last key may end the program.
        const ToolResult result = RunTool({"ui", "keys", "Back"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(form.WaitForExit(kExitBound), IDCANCEL);
    }
    TestProgram form;
    WaitForForm();
    // Back ends the program while Down is still to be sent, so the tool must fail and name the
    // last key that went through.
    const ToolResult result = RunTool({"ui", "keys", "Back", "Down"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "nimbrel-device: the program (process " + std::to_string(form.Pid()) +
        ") is no longer running: it ended after the key Back\n");
}

TEST(UiProcessTest, AKilledProgramIsNoLongerListed)
{
    TempDevice device;
    TestProgram form;
    WaitForForm();
    kill(form.Pid(), SIGKILL);
    // Waits until the killed process is really gone and reaps it, so that the tool does not look
    // too early. It also keeps the destructor from signalling the pid again.
    form.WaitForExit(kExitBound);
    const ToolResult result = RunTool({"ui", "tree"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "nimbrel-device: no program with a window is running on this device\n");
}

struct ErrorCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string error;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class UiErrorTest : public ::testing::TestWithParam<ErrorCase> {
protected:
    TempDevice device_;
};

TEST_P(UiErrorTest, SaysWhatIsWrong)
{
    const auto& c = GetParam();
    const ToolResult result = RunTool(c.arguments);
    EXPECT_EQ(result.exitCode, 1);
    // Errors go to the error stream only, so a script reading the output gets nothing.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "nimbrel-device: " + c.error + "\n");
}

const std::string kNoProgram = "no program with a window is running on this device";

// The last case has no program running either, yet expects the key name error: names are checked
// before a program is looked for, so no key is sent when a later one is misspelt.
INSTANTIATE_TEST_SUITE_P(NoProgram, UiErrorTest,
    ::testing::Values(ErrorCase{"Tree", {"ui", "tree", "--json"}, kNoProgram},
        ErrorCase{"Keys", {"ui", "keys", "Down"}, kNoProgram},
        ErrorCase{"Screenshot", {"ui", "screenshot", "/tmp/never-written.png"}, kNoProgram},
        ErrorCase{"Close", {"ui", "close"}, kNoProgram},
        ErrorCase{"ClassOnAnEmptyDevice", {"ui", "tree", "--class", "Dialog"}, kNoProgram},
        ErrorCase{"Wait", {"ui", "wait", "--text", "x", "--timeout", "0.1"}, kNoProgram + " (waited 0.1 s)"},
        ErrorCase{"UnknownKeyBeforeAnyKey", {"ui", "keys", "Down", "Sideways"},
            "unknown key name \"Sideways\" (the keys: Soft1, Soft2, Back, Action, Up, Down, Left, Right, Home, Talk, "
            "End, 0-9, *, #, text:...)"}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
