// Missed-call replies with the real program: switched on through the
// missed-call settings and their options with the keypad, then, with the
// program closed, a missed call from a sample contact starts it hidden; its
// reply dialog counts down and sends the reply text, and the program ends.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "windows.h"

#include "ProgramProcess.h"
#include "kernel/Unicode.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

constexpr int NormalClose = 18;
// Anna Berg of the sample contacts, on her mobile number.
constexpr const char* SampleContact = "Anna Berg";
constexpr const char* SampleMobile = "+15550100101";

// String `id` of the resource library beside the test.
std::string LibraryString(UINT id)
{
    const HMODULE resources = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!resources)
        return {};
    const WCHAR* text = nullptr;
    const int length = LoadStringW(resources, id, reinterpret_cast<LPWSTR>(&text), 0);
    std::string utf8 = text ? kernel::ToUtf8(std::u16string(text, static_cast<std::size_t>(length))) : std::string();
    FreeLibrary(resources);
    return utf8;
}

// The countdown text (string 266) with that many seconds left.
std::string Countdown(int seconds)
{
    std::string text = LibraryString(266);
    const auto at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(seconds));
    return text;
}

int Device(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    return RunProgram("nimbrel-device", arguments, output);
}

int Ui(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "ui");
    return Device(arguments);
}

nlohmann::json DeviceJson(const std::vector<std::string>& arguments)
{
    std::string output;
    if (Device(arguments, &output) != 0)
        return nullptr;
    return nlohmann::json::parse(output, nullptr, false);
}

// The screen into $NIMBREL_SCREENSHOT_DIR/<name>.png when that is set.
void KeepScreenshot(const std::string& name, const std::vector<std::string>& picked = {})
{
    const char* folder = std::getenv("NIMBREL_SCREENSHOT_DIR");
    if (!folder || !*folder)
        return;
    std::filesystem::create_directories(folder);
    std::vector<std::string> command{"screenshot", (std::filesystem::path(folder) / (name + ".png")).string()};
    command.insert(command.end(), picked.begin(), picked.end());
    EXPECT_EQ(Ui(command), 0);
}

// The first window of the tree (depth first) with that control id.
const nlohmann::json* FindControl(const nlohmann::json& windows, int id)
{
    for (const auto& window : windows) {
        if (window.value("id", -1) == id)
            return &window;
        if (!window.contains("children"))
            continue;
        if (const auto* found = FindControl(window.at("children"), id))
            return found;
    }
    return nullptr;
}

// Waits for a process that is not this test's child to end.
bool WaitForEnd(pid_t pid, std::chrono::milliseconds bound)
{
    const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (descriptor < 0)
        return true;  // already gone
    pollfd ended{descriptor, POLLIN, 0};
    const bool gone = poll(&ended, 1, static_cast<int>(bound.count())) > 0;
    close(descriptor);
    return gone;
}

class MissedCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Device({"init", "--sample", "--force"}), 0);
        // The start hint of a first interactive run would wait for an answer.
        ASSERT_EQ(Device({"registry", "set", "HKCU\\Software\\Dovrane\\Nimbrel", "OneTimeMsg_264", "--type",
                      "REG_DWORD", "--data", "1"}),
            0);
    }

    TempDevice device_;
};

TEST_F(MissedCallTest, RepliesSwitchedOnWithTheKeypadAnswerAMissedCallWithTheProgramClosed)
{
    {
        ProgramProcess program(BinDirectory() / "Nimbrel", {});
        ASSERT_EQ(Ui({"wait", "--text", LibraryString(207), "--timeout", "30"}), 0);
        // The third feature opens the missed-call settings; Action ticks
        // "reply to missed calls".
        ASSERT_EQ(Ui({"keys", "Down", "Down", "Action"}), 0);
        ASSERT_EQ(Ui({"wait", "--dialog", "603"}), 0);
        ASSERT_EQ(Ui({"keys", "Action"}), 0);
        KeepScreenshot("e2e-missed-call-settings");
        // Menu, Options: Down to the delay spinner, Left from 10 to 5 s.
        ASSERT_EQ(Ui({"keys", "Soft2", "1"}), 0);
        ASSERT_EQ(Ui({"wait", "--dialog", "605"}), 0);
        ASSERT_EQ(Ui({"keys", "Down", "Left"}), 0);
        ASSERT_EQ(Ui({"wait", "--text", LibraryString(246)}), 0);
        KeepScreenshot("e2e-missed-call-options");
        ASSERT_EQ(Ui({"keys", "Soft1"}), 0);
        ASSERT_EQ(Ui({"wait", "--dialog", "603"}), 0);
        ASSERT_EQ(Ui({"keys", "Soft1"}), 0);
        ASSERT_EQ(Ui({"wait", "--text", LibraryString(205)}), 0);
        // Exit.
        ASSERT_EQ(Ui({"keys", "Soft1"}), 0);
        ASSERT_EQ(program.WaitForExit(), NormalClose);
    }
    const auto notifications = DeviceJson({"notifications", "--json"});
    ASSERT_TRUE(notifications.is_array());
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].value("name", ""), "Nimbrel.MissedCalls");
    EXPECT_EQ(notifications[0].value("kind", ""), "app");
    EXPECT_EQ(DeviceJson({"registry", "get", "HKCU\\Software\\Dovrane\\Nimbrel", "ARWarn", "--json"})["data"], 5);

    // The call starts the program hidden with the notification's name and
    // hands it the missed-call message.
    ASSERT_EQ(Device({"call", "missed", "--from", SampleMobile}), 0);
    ASSERT_EQ(Ui({"--class", "NimbrelClass", "wait", "--dialog", "604", "--timeout", "30"}), 0);
    ASSERT_EQ(Ui({"--class", "NimbrelClass", "wait", "--text", Countdown(4), "--timeout", "10"}), 0);
    const auto tree = DeviceJson({"ui", "--class", "NimbrelClass", "tree", "--json"});
    KeepScreenshot("e2e-missed-call-reply", {"--class", "NimbrelClass"});
    ASSERT_TRUE(tree.is_object());
    const auto pid = static_cast<pid_t>(tree.value("pid", 0));
    ASSERT_NE(pid, 0);
    const auto& windows = tree["windows"];
    const auto* caller = FindControl(windows, 623);
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->value("text", ""), SampleContact);
    bool mainWindowHidden = false;
    for (const auto& window : windows) {
        if (window.value("class", "") == "NimbrelClass")
            mainWindowHidden = !window.value("visible", true);
    }
    EXPECT_TRUE(mainWindowHidden) << "the missed-call run shows only the reply";

    // The countdown runs out, the reply goes out and the run ends.
    EXPECT_TRUE(WaitForEnd(pid, std::chrono::seconds(30)));
    const auto sent = DeviceJson({"sms", "sent", "--json"});
    ASSERT_TRUE(sent.is_array());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("number", ""), SampleMobile);
    EXPECT_EQ(sent[0].value("name", ""), SampleContact);
    EXPECT_EQ(sent[0].value("text", ""), LibraryString(265)) << "the default reply text";
}

}  // namespace
}  // namespace nimbrel::test
