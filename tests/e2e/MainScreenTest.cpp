// The main screen of the real program, driven with the keypad through
// nimbrel-device as a user would: the settings changed in their dialog are
// in the registry as soon as it is confirmed, and the own-number feature asks
// for the number once and opens the platform's text composer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "windows.h"

#include "ProgramProcess.h"
#include "kernel/Unicode.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

constexpr LPCWSTR SettingsKey = u"Software\\Dovrane\\Nimbrel";
constexpr int NormalClose = 18;

void StoreSetting(LPCWSTR name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)), 0);
    RegCloseKey(key);
}

// The type and data of the value as `nimbrel-device registry get --json`
// shows them.
nlohmann::json StoredValue(const std::string& name)
{
    std::string output;
    if (RunProgram("nimbrel-device", {"registry", "get", "HKCU\\Software\\Dovrane\\Nimbrel", name, "--json"},
            &output) != 0)
        return nullptr;
    const auto value = nlohmann::json::parse(output, nullptr, false);
    if (!value.is_object())
        return nullptr;
    return nlohmann::json{{"type", value.value("type", "")}, {"data", value["data"]}};
}

// Runs `nimbrel-device ui ...` on the program; its exit code.
int Ui(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"ui"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram("nimbrel-device", command);
}

// The numbers the text composer was opened for.
std::vector<std::string> ComposedNumbers()
{
    std::string output;
    EXPECT_EQ(RunProgram("nimbrel-device", {"requests", "--json"}, &output), 0);
    std::vector<std::string> numbers;
    const auto requests = nlohmann::json::parse(output, nullptr, false);
    for (const auto& request : requests) {
        if (request.value("kind", "") == "compose" && request["fields"].value("pszAccount", "") == "SMS")
            numbers.push_back(request["fields"].value("pszTo", ""));
    }
    return numbers;
}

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

class MainScreenTest : public ::testing::Test {
protected:
    // The start hint of a first interactive run would wait for an answer.
    void SetUp() override { StoreSetting(u"OneTimeMsg_264", 1); }

    // Starts the program and waits until the feature list shows.
    void Start()
    {
        program_.emplace(BinDirectory() / "Nimbrel", std::vector<std::string>{});
        ASSERT_EQ(Ui({"wait", "--text", LibraryString(205), "--timeout", "30"}), 0) << "the first feature shows";
    }

    TempDevice device_;
    std::optional<ProgramProcess> program_;
};

TEST_F(MainScreenTest, SettingsConfirmedWithTheKeypadAreInTheRegistryAtOnce)
{
    Start();
    // Menu, then its first entry: the settings.
    ASSERT_EQ(Ui({"keys", "Soft2", "1"}), 0);
    ASSERT_EQ(Ui({"wait", "--dialog", "606"}), 0);
    // Action ticks "close after a feature", Down goes to the number.
    ASSERT_EQ(Ui({"keys", "Action", "Down", "5", "5", "5", "0", "1", "9", "9", "Soft1"}), 0);

    EXPECT_EQ(StoredValue("AutoExit"), (nlohmann::json{{"type", "REG_DWORD"}, {"data", 1}}));
    EXPECT_EQ(StoredValue("MyNumber"), (nlohmann::json{{"type", "REG_SZ"}, {"data", "5550199"}}));
    ASSERT_TRUE(program_->Running()) << "the program stays open";

    // The own number is known now: Action on the first feature composes at
    // once, and AutoExit closes the program after it.
    ASSERT_EQ(Ui({"keys", "Action"}), 0);
    EXPECT_EQ(program_->WaitForExit(), NormalClose);
    EXPECT_EQ(ComposedNumbers(), std::vector<std::string>{"5550199"});
}

TEST_F(MainScreenTest, TheOwnNumberIsAskedForPrefilledFromTheLine)
{
    ASSERT_EQ(RunProgram("nimbrel-device", {"config", "set", "phone.number", "+15550100100"}), 0);
    Start();
    ASSERT_EQ(Ui({"keys", "Action"}), 0);
    ASSERT_EQ(Ui({"wait", "--dialog", "600"}), 0);
    ASSERT_EQ(Ui({"wait", "--text", "+15550100100"}), 0) << "the line's number is offered";
    // Back deletes the last two digits; two others replace them.
    ASSERT_EQ(Ui({"keys", "Back", "Back", "4", "2", "Soft1"}), 0);
    EXPECT_EQ(ComposedNumbers(), std::vector<std::string>{"+15550100142"});

    ASSERT_EQ(Ui({"keys", "Soft1"}), 0) << "Exit";
    EXPECT_EQ(program_->WaitForExit(), NormalClose);
    EXPECT_EQ(StoredValue("MyNumber"), (nlohmann::json{{"type", "REG_SZ"}, {"data", "+15550100142"}}));
}

}  // namespace
}  // namespace nimbrel::test
