// A scheduled text from beginning to end with the real programs: written in
// the dialogs with the keypad, the program closed, and the device's services
// starting it hidden at the sending time, when it sends the text and closes
// again.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "windows.h"

#include "ProgramProcess.h"
#include "kernel/Unicode.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

constexpr int NormalClose = 18;

int Device(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    std::string ignored;
    return RunProgram("nimbrel-device", arguments, output ? output : &ignored);
}

int Ui(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"ui"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Device(command);
}

nlohmann::json DeviceJson(const std::vector<std::string>& arguments)
{
    std::string output;
    std::vector<std::string> command = arguments;
    command.push_back("--json");
    if (Device(command, &output) != 0)
        return nullptr;
    return nlohmann::json::parse(output, nullptr, false);
}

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

// The transport's log once it holds `count` texts, looked at until `bound`
// has passed: the hidden run is no child of the test, so its end cannot be
// waited for directly.
nlohmann::json SentTexts(std::size_t count, std::chrono::seconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        nlohmann::json sent = DeviceJson({"sms", "sent"});
        if ((sent.is_array() && sent.size() >= count) || std::chrono::steady_clock::now() > deadline)
            return sent;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

TEST(ScheduledTextTest, WrittenInTheDialogsAndSentByAHiddenRunAtItsTime)
{
    TempDevice device;
    // Screenshots of the two dialogs go there when it is set.
    const char* shots = std::getenv("NIMBREL_SCREENSHOT_DIR");
    const std::filesystem::path shotDir = shots && *shots ? std::filesystem::path(shots) : device.Path();
    ASSERT_EQ(Device({"registry", "set", "HKCU\\Software\\Dovrane\\Nimbrel", "OneTimeMsg_264", "--type", "REG_DWORD",
                  "--data", "1"}),
        0);
    ASSERT_EQ(Device({"contact", "add", "--name", "Anna Berg", "--mobile", "+15550100106"}), 0);
    ASSERT_EQ(Device({"clock", "set", "2030-01-15 09:00:00"}), 0);
    ASSERT_EQ(Device({"clock", "freeze"}), 0);

    {
        ProgramProcess program(BinDirectory() / "Nimbrel", {});
        ASSERT_EQ(Ui({"wait", "--text", LibraryString(205), "--timeout", "30"}), 0);
        // The fourth feature: scheduled texts. New opens the contact chooser
        // at once; Action takes its first contact.
        ASSERT_EQ(Ui({"keys", "Down", "Down", "Down", "Action"}), 0);
        ASSERT_EQ(Ui({"wait", "--dialog", "608"}), 0);
        ASSERT_EQ(Ui({"keys", "Soft1"}), 0);
        ASSERT_EQ(Ui({"wait", "--text", "Anna Berg"}), 0);
        ASSERT_EQ(Ui({"keys", "Action"}), 0);
        ASSERT_EQ(Ui({"wait", "--dialog", "609"}), 0);
        // The editor offers 08:00 tomorrow; Down goes from the recipients
        // over the time to the text.
        ASSERT_EQ(Ui({"keys", "Down", "Down", "text:Dinner at 8?"}), 0);
        ASSERT_EQ(Ui({"wait", "--text", "12/160"}), 0);
        ASSERT_EQ(Ui({"screenshot", (shotDir / "e2e-scheduled-edit.png").string()}), 0);
        ASSERT_EQ(Ui({"keys", "Soft1"}), 0);
        ASSERT_EQ(Ui({"wait", "--text", "Dinner at 8?"}), 0);
        ASSERT_EQ(Ui({"wait", "--dialog", "608"}), 0);
        ASSERT_EQ(Ui({"screenshot", (shotDir / "e2e-scheduled-list.png").string()}), 0);

        const nlohmann::json wakeUps = DeviceJson({"wakeups"});
        ASSERT_EQ(wakeUps.size(), 1u);
        EXPECT_EQ(wakeUps[0].value("time", ""), "2030-01-16 08:00:00");

        // Menu, Close; then Exit on the main screen.
        ASSERT_EQ(Ui({"keys", "Soft2", "3"}), 0);
        ASSERT_EQ(Ui({"wait", "--text", LibraryString(205)}), 0);
        ASSERT_EQ(Ui({"keys", "Soft1"}), 0);
        ASSERT_EQ(program.WaitForExit(), NormalClose);
    }
    EXPECT_EQ(DeviceJson({"sms", "sent"}).size(), 0u) << "nothing goes out before its time";

    ProgramProcess daemon(BinDirectory() / "nimbrel-device", {"daemon"});
    ASSERT_EQ(Device({"clock", "set", "2030-01-16 08:00:02"}), 0);
    const nlohmann::json sent = SentTexts(1, std::chrono::seconds(60));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("number", ""), "+15550100106");
    EXPECT_EQ(sent[0].value("text", ""), "Dinner at 8?");

    // After its pause the run finds nothing ahead: the registration is gone
    // and the text stays stored, shown as past.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    nlohmann::json wakeUps = DeviceJson({"wakeups"});
    while (!wakeUps.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        wakeUps = DeviceJson({"wakeups"});
    }
    EXPECT_TRUE(wakeUps.empty());
    std::string keys;
    EXPECT_EQ(Device({"registry", "list", "HKCU\\Software\\Dovrane\\Nimbrel\\Scheduled SMS"}, &keys), 0);
    EXPECT_NE(keys.find('{'), std::string::npos);
}

}  // namespace
}  // namespace nimbrel::test
