// The "Group texts" entry of the real program, driven with the keypad
// through nimbrel-device: a group made from contacts picked with the
// platform's contact chooser is stored, and sending to it opens the
// platform's text composer addressed to every member.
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

constexpr LPCWSTR SettingsKey = u"Software\\Dovrane\\Nimbrel";
constexpr LPCWSTR GroupsKey = u"Software\\Dovrane\\Nimbrel\\Groups";
constexpr int NormalClose = 18;
// The platform's contact chooser.
const std::string ChooserTemplate = "32516";

void StoreSetting(LPCWSTR name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)), 0);
    RegCloseKey(key);
}

std::optional<DWORD> StoredSetting(LPCWSTR name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key) != 0)
        return std::nullopt;
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LONG result = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return result == 0 ? std::optional<DWORD>(value) : std::nullopt;
}

// The members stored for the group with that name, as their ids.
std::optional<std::vector<DWORD>> StoredMembers(const std::u16string& groupName)
{
    HKEY groups = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, GroupsKey, 0, KEY_READ, &groups) != 0)
        return std::nullopt;
    std::optional<std::vector<DWORD>> found;
    for (DWORD index = 0; !found; ++index) {
        WCHAR keyName[64] = {};
        DWORD length = ARRAYSIZE(keyName);
        if (RegEnumKeyExW(groups, index, keyName, &length, nullptr, nullptr, nullptr, nullptr) != 0)
            break;
        HKEY group = nullptr;
        if (RegOpenKeyExW(groups, keyName, 0, KEY_READ, &group) != 0)
            continue;
        WCHAR name[32] = {};
        DWORD nameBytes = sizeof(name);
        DWORD ids[16] = {};
        DWORD idBytes = sizeof(ids);
        if (RegQueryValueExW(group, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(name), &nameBytes) == 0 &&
            name == groupName &&
            RegQueryValueExW(group, u"Contacts", nullptr, nullptr, reinterpret_cast<BYTE*>(ids), &idBytes) == 0)
            found = std::vector<DWORD>(ids, ids + idBytes / sizeof(DWORD));
        RegCloseKey(group);
    }
    RegCloseKey(groups);
    return found;
}

int Ui(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"ui"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram("nimbrel-device", command);
}

// Adds a contact with `nimbrel-device contact add`; its object id.
DWORD AddContact(const std::string& name, const std::string& mobile)
{
    std::string output;
    EXPECT_EQ(RunProgram("nimbrel-device", {"contact", "add", "--name", name, "--mobile", mobile}, &output), 0);
    return static_cast<DWORD>(std::stoul(output));
}

// The recipients the text composer was opened for.
std::vector<std::string> ComposedRecipients()
{
    std::string output;
    EXPECT_EQ(RunProgram("nimbrel-device", {"requests", "--json"}, &output), 0);
    std::vector<std::string> recipients;
    for (const auto& request : nlohmann::json::parse(output, nullptr, false)) {
        if (request.value("kind", "") == "compose" && request["fields"].value("pszAccount", "") == "SMS")
            recipients.push_back(request["fields"].value("pszTo", ""));
    }
    return recipients;
}

class GroupTextsTest : public ::testing::Test {
protected:
    // The start hint of a first interactive run would wait for an answer.
    void SetUp() override { StoreSetting(u"OneTimeMsg_264", 1); }

    TempDevice device_;
};

TEST_F(GroupTextsTest, AGroupMadeFromPickedContactsIsTextedInOneStep)
{
    const DWORD anna = AddContact("Anna Berg", "+15550100101");
    const DWORD bo = AddContact("Bo Lind", "+15550100102");
    AddContact("Cleo Dahl", "+15550100103");
    ProgramProcess program(BinDirectory() / "Nimbrel", {});
    ASSERT_EQ(Ui({"wait", "--text", "Group texts", "--timeout", "30"}), 0);

    // The second feature; the first opening shows the sample groups.
    ASSERT_EQ(Ui({"keys", "Down", "Action"}), 0);
    ASSERT_EQ(Ui({"wait", "--dialog", "601"}), 0);
    ASSERT_EQ(Ui({"wait", "--text", "Family"}), 0);

    // Menu, New group: a name and two contacts from the chooser.
    ASSERT_EQ(Ui({"keys", "Soft2", "1"}), 0);
    ASSERT_EQ(Ui({"wait", "--dialog", "602"}), 0);
    ASSERT_EQ(Ui({"keys", "text:Hikers"}), 0);
    ASSERT_EQ(Ui({"keys", "Soft2", "1"}), 0);
    ASSERT_EQ(Ui({"wait", "--dialog", ChooserTemplate}), 0);
    ASSERT_EQ(Ui({"keys", "Action"}), 0);
    ASSERT_EQ(Ui({"wait", "--text", "Anna Berg"}), 0) << "the member shows in the editor";
    ASSERT_EQ(Ui({"keys", "Soft2", "1"}), 0);
    ASSERT_EQ(Ui({"wait", "--dialog", ChooserTemplate}), 0);
    ASSERT_EQ(Ui({"keys", "Down", "Action"}), 0);
    ASSERT_EQ(Ui({"wait", "--text", "Bo Lind"}), 0);
    // Done: the list shows the new group selected, with its two members.
    ASSERT_EQ(Ui({"keys", "Soft1"}), 0);
    ASSERT_EQ(Ui({"wait", "--dialog", "601"}), 0);
    ASSERT_EQ(Ui({"wait", "--text", "2 members"}), 0);
    EXPECT_EQ(StoredMembers(u"Hikers"), (std::vector<DWORD>{anna, bo}));
    EXPECT_TRUE(ComposedRecipients().empty());

    // Send: the composer opens for both, and the main screen is back.
    ASSERT_EQ(Ui({"keys", "Soft1"}), 0);
    ASSERT_EQ(Ui({"wait", "--text", "Text a whole group"}), 0);
    EXPECT_EQ(ComposedRecipients(), std::vector<std::string>{"Anna Berg <+15550100101>;Bo Lind <+15550100102>;"});
    ASSERT_TRUE(program.Running());

    ASSERT_EQ(Ui({"keys", "Soft1"}), 0) << "Exit";
    EXPECT_EQ(program.WaitForExit(), NormalClose);
    EXPECT_EQ(StoredSetting(u"SampleGrp"), 1u) << "the sample groups are not made again";
}

}  // namespace
}  // namespace nimbrel::test
