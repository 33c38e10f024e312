/*
 * Checks what the tool reports about the form: the JSON tree with its controls, the text listing,
 * and the menu while it is open. The fixture starts a form for each test and waits for its first
 * paint, and the tests read it through Tree or RunTool. The expected values mirror the form's own
 * content, its controls, list items, soft keys and menu, so a change to the test program must be
 * repeated here.
 */
#include <gtest/gtest.h>

#include "AutomationIds.h"
#include "AutomationTesting.h"
#include "display/Screen.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

using nlohmann::json;

class UiTreeTest : public ::testing::Test {
protected:
    void SetUp() override { WaitForForm(); }

    // Declared before the program, so it is set up first and destroyed only after the program has
    // been ended.
    TempDevice device_;
    TestProgram program_;
};

TEST_F(UiTreeTest, ListsTheFormWithItsControls)
{
    const json tree = Tree();
    EXPECT_EQ(tree.value("pid", 0), program_.Pid());
    // The form and its menu bar, a window of its own.
    ASSERT_EQ(tree["windows"].size(), 2u);
    // Id 0 asks for the window in front, so the order of the form and its menu bar in the array
    // does not matter.
    const json* front = FindWindow(tree, 0);
    ASSERT_NE(front, nullptr);
    const json& form = *front;
    EXPECT_EQ(form["class"], "Dialog");
    EXPECT_EQ(form["template"], IDD_FORM);
    EXPECT_EQ(form["text"], "Form");
    const RECT client = display::Layout().client;
    // Rectangles are left, top, right, bottom in screen coordinates: the form fills the client
    // area of the layout, which this process works out for itself.
    EXPECT_EQ(form["rect"], json({client.left, client.top, client.right, client.bottom}));
    EXPECT_EQ(form["visible"], true);
    EXPECT_EQ(form["enabled"], true);
    EXPECT_EQ(form["foreground"], true);
    // null rather than false: the form has no check state. The list below is treated the same way.
    EXPECT_EQ(form["checked"], nullptr);
    EXPECT_EQ(form["items"], json::array());
    // An exact count, so a control added to the form must be counted here.
    ASSERT_EQ(form["children"].size(), 7u);
    for (const auto& child : form["children"]) {
        // Fields that do not apply to a window are still present, as null or empty, so a reader of
        // the JSON need not test for them.
        for (const char* field : {"hwnd", "class", "id", "template", "text", "rect", "visible", "enabled", "focused",
                 "checked", "items", "drawn", "children"})
            EXPECT_TRUE(child.contains(field)) << field << " of " << child.dump();
        EXPECT_EQ(child["template"], nullptr);
        // Children lie inside the form.
        EXPECT_GE(child["rect"][0].get<int>(), client.left);
        EXPECT_GE(child["rect"][1].get<int>(), client.top);
        EXPECT_LE(child["rect"][3].get<int>(), client.bottom);
    }

    const json* label = FindWindow(tree, IDC_NAME_LABEL);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ((*label)["text"], "Name:");
    EXPECT_EQ((*label)["drawn"], json({"Name:"}));
    EXPECT_EQ((*label)["focused"], false);

    const json* name = FindWindow(tree, IDC_NAME);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ((*name)["focused"], true);  // the first tab stop

    const json* notify = FindWindow(tree, IDC_NOTIFY);
    ASSERT_NE(notify, nullptr);
    EXPECT_EQ((*notify)["checked"], true);
    EXPECT_EQ((*notify)["drawn"], json({"Notify"}));

    const json* list = FindWindow(tree, IDC_LIST);
    ASSERT_NE(list, nullptr);
    // Compared as parsed JSON: the order of the items counts, the order of the keys within an item
    // does not.
    EXPECT_EQ((*list)["items"], json::parse(R"([{"text": "One", "selected": false},
        {"text": "Two", "selected": true}, {"text": "Three", "selected": false}])"));
    EXPECT_EQ((*list)["checked"], nullptr);

    const json* items = FindWindow(tree, IDC_ITEMS);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ((*items)["items"], json::parse(R"([{"text": "Alpha", "selected": false},
        {"text": "Beta", "selected": true}])"));

    // The '&' of a mnemonic is not shown; the right key opens a menu.
    EXPECT_EQ(tree["softkeys"], json::parse(R"([{"label": "Done", "enabled": true, "id": 1, "popup": false},
        {"label": "Menu", "enabled": true, "id": null, "popup": true}])"));
    // The right soft key offers a menu, but none is open yet.
    EXPECT_EQ(tree["menu"], nullptr);
}

TEST_F(UiTreeTest, TextFormIsAnIndentedListing)
{
    const ToolResult result = RunTool({"ui", "tree"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // rfind with position 0 can match only at the start, so this tests that the listing begins
    // with the process line.
    EXPECT_EQ(result.out.rfind("process " + std::to_string(program_.Pid()) + "\n", 0), 0u) << result.out;
    // The line break fixes the indentation: a top-level window starts its line, and its child
    // (STATIC below) comes after two spaces.
    EXPECT_NE(result.out.find("\nDialog 0x"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("template 600 \"Form\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\n  STATIC 0x"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"Notify\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" checked"), std::string::npos) << result.out;
    // The star marks the selected item, the same "Two" as in the JSON form.
    EXPECT_NE(result.out.find("items: \"One\", *\"Two\", \"Three\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("soft keys: \"Done\" (1) | \"Menu\" (pop-up)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("menu: none"), std::string::npos) << result.out;
}

TEST_F(UiTreeTest, OpenMenuIsListedUntilItCloses)
{
    ASSERT_EQ(RunTool({"ui", "keys", "Soft2"}).exitCode, 0);
    // Read straight after the keys with no wait between, so the keys command must not return
    // before the menu is up.
    const json open = Tree();
    ASSERT_TRUE(open["menu"].is_object()) << open.dump();
    const json& items = open["menu"]["items"];
    // Fatal, as the lines below index the items.
    ASSERT_EQ(items.size(), 3u);  // the separator is not an item
    EXPECT_EQ(items[0]["id"], IDM_RENAME);
    EXPECT_EQ(items[0]["text"], "Rename");
    EXPECT_EQ(items[0]["enabled"], true);
    EXPECT_EQ(items[1]["id"], IDM_DELETE);
    // A disabled item is still listed, and keeps its place between the others.
    EXPECT_EQ(items[1]["enabled"], false);
    EXPECT_EQ(items[2]["id"], IDM_SORT);
    EXPECT_EQ(items[2]["checked"], true);
    EXPECT_EQ(items[0]["checked"], false);

    // The same key cancels the form when no menu is open, so the last check makes sure that the
    // menu alone took it.
    ASSERT_EQ(RunTool({"ui", "keys", "Back"}).exitCode, 0);
    EXPECT_EQ(Tree()["menu"], nullptr);
    // Back closed the menu, not the form.
    EXPECT_FALSE(program_.WaitForExit(std::chrono::milliseconds(0)).has_value());
}

}  // namespace
}  // namespace nimbrel::test
