// The statistics of the real program, driven with the keypad through
// nimbrel-device: a received text from a contact counts under the contact's
// name, the menu switches to the sent texts and puts its radio mark on the
// folder shown, a preset changes the range, and closing the statistics
// leaves the program open.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "windows.h"

#include "ProgramProcess.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

constexpr int NormalClose = 18;

int Device(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    return RunProgram("nimbrel-device", arguments, output);
}

int Ui(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"ui"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Device(command);
}

int WaitForText(const std::string& text)
{
    return Ui({"wait", "--text", text, "--timeout", "30"});
}

nlohmann::json Tree()
{
    std::string output;
    EXPECT_EQ(Device({"ui", "tree", "--json"}, &output), 0);
    return nlohmann::json::parse(output, nullptr, false);
}

// Whether the open menu's item with that command id carries the mark.
std::optional<bool> MenuChecked(const nlohmann::json& tree, int id)
{
    if (!tree.contains("menu") || !tree["menu"].is_object())
        return std::nullopt;
    for (const auto& item : tree["menu"]["items"]) {
        if (item.value("id", -1) == id)
            return item.value("checked", false);
    }
    return std::nullopt;
}

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Device({"clock", "set", "2026-05-13 15:00:00"}), 0);
        ASSERT_EQ(Device({"clock", "freeze"}), 0);
        // Both one-time hints were seen before.
        for (const char* hint : {"OneTimeMsg_264", "OneTimeMsg_317"})
            ASSERT_EQ(Device({"registry", "set", "HKCU\\Software\\Dovrane\\Nimbrel", hint, "--type", "REG_DWORD",
                          "--data", "1"}),
                0);
    }

    TempDevice device_;
};

TEST_F(StatisticsTest, CountsTheChosenFolderAndRangeAndStaysOpen)
{
    std::string oid;
    ASSERT_EQ(Device({"contact", "add", "--name", "Ann Example", "--mobile", "+15550100101"}, &oid), 0);
    // Two texts from Ann's number in the last seven days, one older.
    ASSERT_EQ(Device({"sms", "receive", "--from", "+15550100101", "--text", "hi", "--time", "2026-05-12 09:15:00"}), 0);
    ASSERT_EQ(Device({"sms", "receive", "--from", "+15550100101", "--text", "yo", "--time", "2026-05-13 09:45:00"}), 0);
    ASSERT_EQ(Device({"sms", "receive", "--from", "+15550100101", "--text", "old", "--time", "2026-05-02 08:00:00"}),
        0);
    ASSERT_EQ(Device({"sms", "add", "--folder", "sent", "--number", "+15550100102", "--name", "Ben Other", "--text",
                  "ok", "--time", "2026-05-11 20:30:00"}),
        0);

    ProgramProcess program(BinDirectory() / "Nimbrel", {});
    ASSERT_EQ(WaitForText("Statistics"), 0);
    // The fifth feature.
    ASSERT_EQ(Ui({"keys", "Down", "Down", "Down", "Down", "Action"}), 0);
    ASSERT_EQ(Ui({"wait", "--dialog", "610", "--timeout", "30"}), 0);
    EXPECT_EQ(WaitForText("5/7/2026-5/13/2026 (7 days)"), 0);
    EXPECT_EQ(WaitForText("Received texts"), 0);
    EXPECT_EQ(WaitForText("Ann Example (2)"), 0) << "counted under the contact's name";
    EXPECT_EQ(WaitForText("9:00 AM-10:00 AM (2)"), 0);
    Ui({"screenshot", (device_.Path() / "summary.png").string()});

    ASSERT_EQ(Ui({"keys", "Soft2"}), 0);
    EXPECT_EQ(MenuChecked(Tree(), 509), true);
    EXPECT_EQ(MenuChecked(Tree(), 510), false);
    ASSERT_EQ(Ui({"keys", "2"}), 0);  // "Sent texts"
    EXPECT_EQ(WaitForText("Sent texts"), 0);
    EXPECT_EQ(WaitForText("Ben Other (1)"), 0);
    ASSERT_EQ(Ui({"keys", "Soft2"}), 0);
    EXPECT_EQ(MenuChecked(Tree(), 510), true);
    EXPECT_EQ(MenuChecked(Tree(), 509), false);

    ASSERT_EQ(Ui({"keys", "1", "Soft2", "3"}), 0);  // the Inbox again, then "This month"
    EXPECT_EQ(WaitForText("5/1/2026-5/13/2026 (13 days)"), 0);
    EXPECT_EQ(WaitForText("Ann Example (3)"), 0);

    ASSERT_EQ(Ui({"keys", "Soft2", "8"}), 0);  // "Close"
    EXPECT_EQ(Ui({"wait", "--text", "Who you text, and when", "--timeout", "30"}), 0) << "back on the main screen";
    EXPECT_TRUE(program.Running());
    ASSERT_EQ(Ui({"close"}), 0);
    EXPECT_EQ(program.WaitForExit(), NormalClose);
}

}  // namespace
}  // namespace nimbrel::test
