// The backup feature of the real program on the sample device, driven with
// the keypad through nimbrel-device: the texts backed up, deleted in the
// messaging application and restored are the texts there were, and an
// export file holds one line per text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <iterator>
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
// The platform's own screens, as `ui wait --dialog` knows them.
constexpr const char* MessageBox = "32513";
constexpr const char* SaveFile = "32515";

int Device(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    return RunProgram("nimbrel-device", arguments, output);
}

int Ui(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "ui");
    return Device(arguments);
}

int Keys(const std::vector<std::string>& keys)
{
    std::vector<std::string> arguments{"keys"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    return Ui(arguments);
}

int WaitDialog(const std::string& id)
{
    return Ui({"wait", "--dialog", id, "--timeout", "60"});
}

nlohmann::json Json(const std::vector<std::string>& arguments)
{
    std::string output;
    EXPECT_EQ(Device(arguments, &output), 0);
    return nlohmann::json::parse(output, nullptr, false);
}

// The Inbox and Sent texts as a restore must give them back: everything but
// the store's ids and the sender's name, which a recreated message does not
// carry (the messaging application shows the contact's name for the number).
nlohmann::json Texts()
{
    nlohmann::json texts = nlohmann::json::array();
    for (auto text : Json({"sms", "list", "--json"})) {
        if (text["folder"] == "drafts")
            continue;
        text.erase("id");
        text.erase("senderName");
        texts.push_back(text);
    }
    return texts;
}

bool SwitchedToTexts()
{
    for (const auto& request : Json({"requests", "--json"})) {
        if (request["kind"] == "switch-account")
            return true;
    }
    return false;
}

// Asks until the condition holds or the bound has passed: the program gives
// no sign of its own when a run in the background has finished.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds bound = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string Screenshot(const char* name)
{
    const char* folder = std::getenv("NIMBREL_SCREENSHOT_DIR");
    if (!folder || !*folder)
        return {};
    const std::string path = std::string(folder) + "/" + name + ".png";
    EXPECT_EQ(Ui({"screenshot", path}), 0);
    return path;
}

class BackupEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Device({"init", "--sample", "--force"}), 0);
        ASSERT_EQ(Device({"registry", "set", "HKCU\\Software\\Dovrane\\Nimbrel", "OneTimeMsg_264", "--type",
                      "REG_DWORD", "--data", "1"}),
            0);
        program_.emplace(BinDirectory() / "Nimbrel", std::vector<std::string>{});
        ASSERT_EQ(WaitDialogOrText("Backup"), 0);
    }

    static int WaitDialogOrText(const std::string& text) { return Ui({"wait", "--text", text, "--timeout", "30"}); }

    // From the main screen into the backup dialog, on the operation's row.
    void OpenOperation(int row)
    {
        ASSERT_EQ(Keys({"Down", "Down", "Down", "Down", "Down", "Action"}), 0);
        ASSERT_EQ(WaitDialog("612"), 0);
        for (int i = 0; i < row; ++i)
            ASSERT_EQ(Keys({"Down"}), 0);
        ASSERT_EQ(Keys({"Action"}), 0);
        ASSERT_EQ(WaitDialog("614"), 0);
    }

    TempDevice device_;
    std::optional<ProgramProcess> program_;
};

TEST_F(BackupEndToEnd, BackedUpTextsDeletedAndRestoredAreTheTextsThereWere)
{
    const auto before = Texts();
    ASSERT_GT(before.size(), 10u) << "the sample device has texts";

    OpenOperation(0);
    Screenshot("backup-options");
    ASSERT_EQ(Keys({"Soft1"}), 0) << "Next";
    ASSERT_EQ(WaitDialog(SaveFile), 0);
    ASSERT_EQ(Keys({"Soft1"}), 0) << "Select: \\My Documents\\Nimbrel Backup.nbk";
    ASSERT_EQ(WaitDialog(MessageBox), 0) << "the offer to mail the file";
    Screenshot("backup-mail-offer");
    ASSERT_EQ(Keys({"Soft2"}), 0) << "No";
    ASSERT_EQ(WaitDialog("612"), 0) << "the backup dialog stays";
    ASSERT_TRUE(std::filesystem::exists(device_.FileSystem() / "My Documents" / "Nimbrel Backup.nbk"));
    EXPECT_EQ(Texts(), before) << "a backup without deleting leaves the store";

    ASSERT_EQ(Device({"sms", "delete", "--folder", "inbox"}), 0);
    ASSERT_EQ(Device({"sms", "delete", "--folder", "sent"}), 0);
    ASSERT_TRUE(Texts().empty());

    ASSERT_EQ(Keys({"Down", "Action"}), 0) << "Restore";
    ASSERT_EQ(WaitDialog("614"), 0);
    ASSERT_EQ(Keys({"Soft1"}), 0);
    ASSERT_EQ(WaitDialog(MessageBox), 0) << "emptying the folders is confirmed first";
    ASSERT_EQ(Keys({"Soft1"}), 0) << "Yes";
    ASSERT_EQ(WaitDialog("600"), 0) << "the path is asked as text on this phone";
    Screenshot("restore-path");
    ASSERT_EQ(Keys({"Soft1"}), 0);
    // The last act of a restore: the messaging application shows the texts.
    ASSERT_TRUE(WaitUntil(SwitchedToTexts));
    EXPECT_EQ(Texts(), before);

    ASSERT_EQ(Keys({"Soft1"}), 0) << "Exit";
    EXPECT_EQ(program_->WaitForExit(), NormalClose);
}

TEST_F(BackupEndToEnd, AnExportFileHoldsTheHeaderAndOneLinePerText)
{
    const auto texts = Texts();
    OpenOperation(2);
    ASSERT_EQ(Keys({"Soft1"}), 0);
    ASSERT_EQ(WaitDialog(SaveFile), 0);
    ASSERT_EQ(Keys({"Soft1"}), 0);
    ASSERT_EQ(WaitDialog(MessageBox), 0);
    ASSERT_EQ(Keys({"Soft2"}), 0);
    ASSERT_EQ(WaitDialog("612"), 0);
    ASSERT_EQ(Keys({"Soft2"}), 0) << "Close";

    std::ifstream in(device_.FileSystem() / "My Documents" / "Nimbrel Export.csv", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    std::vector<std::u16string> lines;
    for (std::size_t start = 0, end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), texts.size() + 1);
    EXPECT_EQ(lines[0].substr(0, 7), u"\"Date\"\t");
    // The newest Inbox text comes first, its text in the sixth field.
    std::string newestInbox;
    for (const auto& t : texts) {
        if (t["folder"] == "inbox") {
            newestInbox = t["text"];
            break;
        }
    }
    std::u16string quoteless;
    for (const char16_t c : kernel::FromUtf8(newestInbox)) {
        if (c != u'"')
            quoteless.push_back(c);
    }
    EXPECT_NE(lines[1].find(u"\t\"" + quoteless + u"\"\t\"Inbox\"\t"), std::u16string::npos)
        << kernel::ToUtf8(lines[1]);
}

}  // namespace
}  // namespace nimbrel::test
