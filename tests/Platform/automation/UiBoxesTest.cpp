// The platform's message boxes and save dialog answered from outside the
// program, as a person would with the phone's keys: `ui wait --dialog` for
// the box, `ui tree` for what it shows, `ui keys` for the answer, and what
// the program got back read from its status line.
#include <gtest/gtest.h>

#include <fstream>

#include "AutomationIds.h"
#include "AutomationTesting.h"
#include "controls/DialogAccess.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

// The platform's FindWindow (FindWindowW) would take the name of the tree
// search from AutomationTesting.h.
#undef FindWindow

namespace nimbrel::test {
namespace {

using nlohmann::json;

// The items of the boxes pop-up menu, picked by their numbers.
const std::string kAskItem = "1";
const std::string kNoteItem = "2";
const std::string kSaveItem = "3";

const int kMessageBox = controls::kMessageBoxTemplateId;
const int kSaveDialog = controls::kSaveFileTemplateId;

void Keys(const std::vector<std::string>& keys)
{
    std::vector<std::string> arguments{"ui", "keys"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    const ToolResult result = RunTool(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
}

void WaitForDialog(int templateId)
{
    const ToolResult result = RunTool({"ui", "wait", "--dialog", std::to_string(templateId), "--timeout", "30"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
}

// The status line once it shows `expected` (bounded by ui wait; on a time
// out, whatever it shows instead).
std::string StatusAfterWaitingFor(const std::string& expected)
{
    RunTool({"ui", "wait", "--text", expected, "--timeout", "10"});
    const json tree = Tree();
    const json* status = FindWindow(tree, IDC_STATUS);
    return status ? (*status)["text"].get<std::string>() : std::string("(no status line)");
}

// The template of the top-level window in front; -1 when there is none.
int FrontTemplate(const json& tree)
{
    const json* front = FindWindow(tree, 0);
    return front ? front->value("template", 0) : -1;
}

std::vector<std::string> SoftKeyLabels(const json& tree)
{
    std::vector<std::string> labels;
    // A key of a box answers it: none opens a pop-up menu.
    for (const auto& key : tree["softkeys"]) {
        const std::string label = key["enabled"].get<bool>() ? key["label"].get<std::string>() : "(off)";
        labels.push_back(key.value("popup", false) ? label + " (pop-up)" : label);
    }
    return labels;
}

// Whether a window of the tree (at any depth) has exactly this text.
bool Shows(const json& windows, const std::string& text)
{
    for (const auto& window : windows) {
        if (window.value("text", "") == text || Shows(window["children"], text))
            return true;
    }
    return false;
}

class BoxesTest : public ::testing::Test {
protected:
    void SetUp() override { WaitForForm(); }

    TempDevice device_;
    TestProgram program_{{"boxes"}};
};

struct MessageBoxCase {
    std::string name;
    std::string key;
    std::string status;
};

void PrintTo(const MessageBoxCase& c, std::ostream* out)
{
    *out << c.name;
}

class UiMessageBoxTest : public BoxesTest, public ::testing::WithParamInterface<MessageBoxCase> {};

// The question box (MB_YESNO): its caption, text and soft keys on the
// screen, and the key's answer returned to the program.
TEST_P(UiMessageBoxTest, ShowsTheQuestionAndReturnsTheKeysAnswer)
{
    const auto& c = GetParam();
    Keys({"Soft2", kAskItem});
    WaitForDialog(kMessageBox);
    const json tree = Tree();
    const json* box = FindWindow(tree, 0);
    ASSERT_NE(box, nullptr) << tree.dump(1);
    EXPECT_EQ((*box)["template"], kMessageBox);
    EXPECT_EQ((*box)["text"], "Question");
    EXPECT_TRUE(Shows((*box)["children"], "Keep the changes?")) << box->dump(1);
    EXPECT_EQ(SoftKeyLabels(tree), (std::vector<std::string>{"Yes", "No"}));

    Keys({c.key});
    EXPECT_EQ(StatusAfterWaitingFor(c.status), c.status);
    EXPECT_EQ(FrontTemplate(Tree()), IDD_FORM) << "the box is gone";
}

INSTANTIATE_TEST_SUITE_P(Answers, UiMessageBoxTest,
    ::testing::Values(MessageBoxCase{"YesOnTheLeftSoftKey", "Soft1", "answer: IDYES"},
        MessageBoxCase{"NoOnTheRightSoftKey", "Soft2", "answer: IDNO"},
        MessageBoxCase{"BackSaysNo", "Back", "answer: IDNO"},
        MessageBoxCase{"ActionGivesTheDefaultYes", "Action", "answer: IDYES"}),
    NameOfCase());

// A note (MB_OK) has one answer: the right soft key is off and does nothing.
TEST_F(BoxesTest, ANoteHasOnlyOkOnTheLeftSoftKey)
{
    Keys({"Soft2", kNoteItem});
    WaitForDialog(kMessageBox);
    const json tree = Tree();
    EXPECT_EQ(SoftKeyLabels(tree), (std::vector<std::string>{"OK", "(off)"}));
    EXPECT_TRUE(Shows(tree["windows"], "The list was saved.")) << tree.dump(1);

    Keys({"Soft2"});
    EXPECT_EQ(FrontTemplate(Tree()), kMessageBox) << "still open";
    Keys({"Soft1"});
    EXPECT_EQ(StatusAfterWaitingFor("answer: IDOK"), "answer: IDOK");
}

// Keys, then (when `dialog` is set) the dialog that must be in front
// afterwards and (when `shows` is set) the whole text of one of its windows.
struct SaveStep {
    std::vector<std::string> keys;
    int dialog = 0;
    std::string shows;
};

struct SaveCase {
    std::string name;
    std::string existingFile;  // in \My Documents before the dialog opens
    std::vector<SaveStep> steps;
    std::string status;
};

void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class UiSaveDialogTest : public BoxesTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(UiSaveDialogTest, ReturnsTheChosenPathOrNoneOnCancel)
{
    const auto& c = GetParam();
    if (!c.existingFile.empty())
        std::ofstream(device_.FileSystem() / "My Documents" / c.existingFile) << "kept";
    Keys({"Soft2", kSaveItem});
    WaitForDialog(kSaveDialog);
    const json opened = Tree();
    const json* dialog = FindWindow(opened, 0);
    ASSERT_NE(dialog, nullptr) << opened.dump(1);
    EXPECT_EQ((*dialog)["text"], "Save As");
    EXPECT_TRUE(Shows((*dialog)["children"], "\\My Documents")) << dialog->dump(1);
    EXPECT_EQ(SoftKeyLabels(opened), (std::vector<std::string>{"Select", "Cancel"}));

    for (const auto& step : c.steps) {
        Keys(step.keys);
        if (!step.dialog)
            continue;
        WaitForDialog(step.dialog);
        const json tree = Tree();
        const json* front = FindWindow(tree, 0);
        ASSERT_NE(front, nullptr) << tree.dump(1);
        EXPECT_EQ((*front)["template"], step.dialog) << tree.dump(1);
        EXPECT_TRUE(step.shows.empty() || Shows((*front)["children"], step.shows)) << step.shows << "\n"
                                                                                  << tree.dump(1);
    }
    EXPECT_EQ(StatusAfterWaitingFor(c.status), c.status);
}

// The name is typed into the name field, where a save starts.
const SaveStep kReplaceQuestion{
    {"text:notes", "Soft1"}, kMessageBox, "notes.txt already exists.\r\nDo you want to replace it?"};

INSTANTIATE_TEST_SUITE_P(Choices, UiSaveDialogTest,
    ::testing::Values(
        SaveCase{"TypedNameGetsTheDefaultExtension", "", {{{"text:report", "Soft1"}, 0, ""}},
            "saved: \\My Documents\\report.txt"},
        SaveCase{"ActionInTheNameFieldSelects", "", {{{"text:list.log", "Action"}, 0, ""}},
            "saved: \\My Documents\\list.log"},
        SaveCase{"ExistingFileReplacedOnYes", "notes.txt", {kReplaceQuestion, {{"Soft1"}, 0, ""}},
            "saved: \\My Documents\\notes.txt"},
        // No is the question's default: Action keeps the file and goes back
        // to the name.
        SaveCase{"ExistingFileKeptOnTheDefaultNoThenCancelled", "notes.txt",
            {kReplaceQuestion, {{"Action"}, kSaveDialog, "notes"}, {{"Soft2"}, 0, ""}}, "save cancelled"},
        SaveCase{"CancelOnTheRightSoftKey", "", {{{"text:draft", "Soft2"}, 0, ""}}, "save cancelled"},
        // Back deletes what was typed first, and cancels only then.
        SaveCase{"BackDeletesTheNameThenCancels", "",
            {{{"text:ab", "Back"}, kSaveDialog, "a"}, {{"Back"}, kSaveDialog, ""}, {{"Back"}, 0, ""}}, "save cancelled"}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
