#include <gtest/gtest.h>

#include "AutomationIds.h"
#include "AutomationTesting.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

using nlohmann::json;

// Keys given to the form, then one field of one window of the tree: a
// control by id, or (id 0) the top-level window in front.
struct KeysCase {
    std::string name;
    std::vector<std::string> keys;
    int id;
    std::string field;
    json expected;
};

void PrintTo(const KeysCase& c, std::ostream* out)
{
    *out << c.name;
}

class UiKeysTest : public ::testing::TestWithParam<KeysCase> {
protected:
    void SetUp() override { WaitForForm(); }

    TempDevice device_;
    TestProgram program_;
};

TEST_P(UiKeysTest, ChangesWhatTheProgramShows)
{
    const auto& c = GetParam();
    std::vector<std::string> arguments{"ui", "keys"};
    arguments.insert(arguments.end(), c.keys.begin(), c.keys.end());
    const ToolResult result = RunTool(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json tree = Tree();
    const json* window = FindWindow(tree, c.id);
    ASSERT_NE(window, nullptr) << tree.dump(1);
    EXPECT_EQ((*window)[c.field], c.expected) << tree.dump(1);
}

INSTANTIATE_TEST_SUITE_P(Form, UiKeysTest,
    ::testing::Values(KeysCase{"DownMovesTheFocus", {"Down"}, IDC_NOTIFY, "focused", true},
        KeysCase{"UpMovesItBack", {"Down", "Up"}, IDC_NAME, "focused", true},
        KeysCase{"TextIsTyped", {"text:Hi there"}, IDC_NAME, "text", "Hi there"},
        KeysCase{"ActionTogglesTheCheckBox", {"Down", "Action"}, IDC_NOTIFY, "checked", false},
        KeysCase{"DownInAListMovesItsSelection", {"Down", "Down", "Down", "Down"}, IDC_LIST, "items",
            json::parse(R"([{"text": "One", "selected": false}, {"text": "Two", "selected": false},
                {"text": "Three", "selected": true}])")},
        // The button opens a dialog; the next key goes to that dialog only
        // once it is up.
        KeysCase{"ActionOpensADialog", {"Down", "Down", "Action"}, 0, "template", IDD_SECOND},
        KeysCase{"TheNextKeyGoesToTheDialog", {"Down", "Down", "Action", "Action"}, IDC_STATUS, "text",
            "Second: 1"},
        KeysCase{"LeftSoftKeyCommand", {"Soft1"}, IDC_STATUS, "text", "Done"},
        KeysCase{"MenuCommand", {"Soft2", "Down", "Down", "Action"}, IDC_STATUS, "text", "Menu 203"}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
