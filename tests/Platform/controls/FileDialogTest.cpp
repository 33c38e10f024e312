// The open and save dialogs driven with the phone's keys over a device file
// system: picking a file, walking folders, typing a name, confirming an
// overwrite, and the errors the program can meet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "windows.h"

#include "Screenshots.h"
#include "controls/ControlState.h"
#include "controls/DialogAccess.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "user/DialogInfo.h"
#include "user/Keyboard.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

// A filter is pairs of a label and its patterns, with a null after each string. The literal's own
// terminating null follows the last written one, and that empty string ends the list.
constexpr WCHAR kBackups[] = u"Nimbrel Backups (*.nbk)\0*.nbk\0";
// Two types, so the type spinner has somewhere to go. The second one shows that a type can hold
// several patterns, parted by a semicolon.
constexpr WCHAR kTwoTypes[] = u"Nimbrel Backups (*.nbk)\0*.nbk\0Text files (*.txt)\0*.txt;*.text\0";

// A step of the person at the phone: a key, some text, or a look at the
// dialog in front.
using Step = std::function<void(HWND front)>;

// The key is captured by value because the step runs later, from the idle hook. The window
// argument is ignored: the press goes in as keyboard input, not to a chosen window.
Step Key(UINT key)
{
    return [key](HWND) { user::PressKey(key); };
}

Step Text(std::u16string text)
{
    return [text](HWND) { user::InjectText(text); };
}

// The platform dialog in front: a file dialog or a message box over it.
HWND FrontDialog()
{
    // Gives null while nothing is in front, while the window in front is still hidden, or when its
    // template id is outside the platform's range. The range test relies on the file dialog ids
    // lying between the message box id and the save dialog id, both ends included.
    const HWND front = GetForegroundWindow();
    if (!front || !IsWindowVisible(front))
        return nullptr;
    const WORD id = user::DialogTemplateId(front);
    return id >= controls::kMessageBoxTemplateId && id <= controls::kSaveFileTemplateId ? front : nullptr;
}

// One row of the table: how the dialog is asked for, what the person does, and what the program
// gets back.
struct FileCase {
    std::string name;
    bool save;
    DWORD flags;
    LPCWSTR filter;
    std::u16string initial;  // in lpstrFile
    DWORD capacity;          // nMaxFile
    // One step is used per idle pass with a dialog in front. The last one has to close the file
    // dialog, since the hook presses nothing after it and the call would go on waiting.
    std::vector<Step> steps;
    BOOL result;
    // Compared only when result is TRUE, so the rows that fail or cancel leave it empty.
    std::u16string path;     // lpstrFile after a choice
    DWORD error;             // CommDlgExtendedError
    int boxes;               // message boxes shown on the way
};

void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

class FileDialogs : public ::testing::TestWithParam<FileCase> {
protected:
    // The tree holds something for each kind of row: two backups to pick or replace, a text file
    // that the backup filter hides, and a folder with a backup of its own.
    void SetUp() override
    {
        const auto documents = device_.FileSystem() / "My Documents";
        std::filesystem::create_directories(documents / "Backups");
        for (const auto& file : {documents / "Nimbrel Backup.nbk", documents / "Monday.nbk", documents / "notes.txt",
                 documents / "Backups" / "March.nbk"})
            std::ofstream(file) << "x";
    }
    // The hook refers to locals of the test body, so it must not outlive the test, however the
    // body ends.
    void TearDown() override { user::test::SetIdleHook(nullptr); }

    TempDevice device_;
};

// The dialog call blocks this thread, so the keys come from a hook that runs inside it. When a
// file is replaced, the first soft key is pressed on the save dialog, the box then comes to the
// front and is counted, and the second key answers it: two steps used, one box.
TEST_P(FileDialogs, AnswerTheKeys)
{
    const FileCase& c = GetParam();
    // At least one element, so that there is room for a terminator even with a capacity of 0. The
    // zero fill ends the initial name, which a row must keep shorter than its capacity because the
    // copy has no bound.
    std::vector<WCHAR> file(std::max<DWORD>(c.capacity, 1), u'\0');
    std::copy(c.initial.begin(), c.initial.end(), file.begin());
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.lpstrFilter = c.filter;
    request.lpstrFile = file.data();
    request.nMaxFile = c.capacity;
    request.lpstrTitle = u"Backup file";
    // The extension is given with its dot, and the rows expect one dot in the answer: "Weekly"
    // becomes "Weekly.nbk".
    request.lpstrDefExt = u".nbk";
    request.Flags = c.flags;

    std::size_t next = 0;
    int boxes = 0;
    HWND lastBox = nullptr;
    user::test::SetIdleHook([&] {
        const HWND front = FrontDialog();
        // An idle pass before the dialog is up uses no step, so the keys can't be lost to another
        // window.
        if (!front || next >= c.steps.size())
            return;
        // The same box can be in front for several idle passes. Remembering its handle counts it
        // once.
        if (user::DialogTemplateId(front) == controls::kMessageBoxTemplateId && front != lastBox) {
            lastBox = front;
            ++boxes;
        }
        // The index moves on before the step runs, so a hook entered again from inside a step
        // would take the following step and not repeat this one.
        c.steps[next++](front);
    });
    const BOOL result = c.save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    user::test::SetIdleHook(nullptr);

    EXPECT_EQ(result, c.result);
    // Cancelling also gives FALSE but with error 0, which tells it apart from a real failure such
    // as the small buffer.
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    // A shortfall means the dialog closed earlier than the row expects, even if the result happens
    // to agree.
    EXPECT_EQ(next, c.steps.size()) << "steps left over";
    EXPECT_EQ(boxes, c.boxes);
    if (c.result) {
        EXPECT_EQ(std::u16string(file.data()), c.path);
        // The offset is the index of the file name within the path. In "\My Documents\Monday.nbk"
        // the last backslash is at 13, so it is 14.
        EXPECT_EQ(request.nFileOffset, c.path.find_last_of(u'\\') + 1);
    }
}

// The list of "\My Documents" with the backup filter: "..", "Backups",
// "Monday.nbk", "Nimbrel Backup.nbk".
const FileCase kFileCases[] = {
    {"Action picks the file in the list", false, OFN_FILEMUSTEXIST, kBackups, u"", 261,
        {Key(VK_DOWN), Key(VK_DOWN), Key(VK_TACTION)}, TRUE, u"\\My Documents\\Monday.nbk", 0, 0},
    {"Select picks the file moved to", false, OFN_FILEMUSTEXIST, kBackups, u"", 261,
        {Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_TSOFT1)}, TRUE, u"\\My Documents\\Nimbrel Backup.nbk", 0, 0},
    {"Action opens a folder and picks a file in it", false, OFN_FILEMUSTEXIST, kBackups, u"", 261,
        {Key(VK_DOWN), Key(VK_TACTION), Key(VK_DOWN), Key(VK_TACTION)}, TRUE, u"\\My Documents\\Backups\\March.nbk", 0,
        0},
    {"the parent entry goes up a folder", false, OFN_FILEMUSTEXIST, kBackups, u"\\My Documents\\Backups\\March.nbk",
        261, {Key(VK_UP), Key(VK_TACTION), Key(VK_DOWN), Key(VK_TACTION)}, TRUE, u"\\My Documents\\Monday.nbk", 0,
        0},
    {"the type spinner shows the other files", false, OFN_FILEMUSTEXIST, kTwoTypes, u"", 261,
        {Key(VK_UP), Key(VK_RIGHT), Key(VK_UP), Key(VK_UP), Key(VK_DOWN), Key(VK_DOWN), Key(VK_TACTION)}, TRUE,
        u"\\My Documents\\notes.txt", 0, 0},
    {"a missing file to open is refused", false, OFN_FILEMUSTEXIST, kBackups, u"", 261,
        {Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Text(u"Tuesday.nbk"), Key(VK_TSOFT1),
            Key(VK_TACTION), Key(VK_TSOFT2)},
        FALSE, u"", 0, 1},
    {"the right soft key cancels", false, 0, kBackups, u"", 261, {Key(VK_TSOFT2)}, FALSE, u"", 0, 0},
    {"a typed name is saved with the default extension", true, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kBackups, u"",
        261, {Text(u"Weekly"), Key(VK_TSOFT1)}, TRUE, u"\\My Documents\\Weekly.nbk", 0, 0},
    {"replacing a file is asked and confirmed", true, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kBackups,
        u"Nimbrel Backup.nbk", 261, {Key(VK_TSOFT1), Key(VK_TSOFT1)}, TRUE, u"\\My Documents\\Nimbrel Backup.nbk", 0,
        1},
    {"a typed name that exists is replaced once confirmed", true, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kBackups,
        u"", 261, {Text(u"Monday"), Key(VK_TSOFT1), Key(VK_TSOFT1)}, TRUE, u"\\My Documents\\Monday.nbk", 0, 1},
    {"refusing to replace keeps the dialog open", true, OFN_OVERWRITEPROMPT, kBackups, u"Nimbrel Backup.nbk", 261,
        {Key(VK_TSOFT1), Key(VK_TACTION), Key(VK_BACK), Key(VK_BACK), Key(VK_BACK), Key(VK_BACK), Text(u"2"),
            Key(VK_TSOFT1)},
        TRUE, u"\\My Documents\\Nimbrel Backup2.nbk", 0, 1},
    {"Back deletes in the name field, then cancels", true, OFN_OVERWRITEPROMPT, kBackups, u"ab", 261,
        {Key(VK_TBACK), Key(VK_TBACK), Key(VK_TBACK)}, FALSE, u"", 0, 0},
    {"a typed path goes to its folder", true, OFN_OVERWRITEPROMPT, kBackups, u"", 261,
        {Text(u"Backups\\April"), Key(VK_TACTION)}, TRUE, u"\\My Documents\\Backups\\April.nbk", 0, 0},
    {"a name with a wildcard is refused", true, OFN_OVERWRITEPROMPT, kBackups, u"", 261,
        {Text(u"a*b"), Key(VK_TSOFT1), Key(VK_TACTION), Key(VK_TSOFT2)}, FALSE, u"", 0, 1},
    {"a typed folder name opens the folder", true, OFN_OVERWRITEPROMPT, kBackups, u"", 261,
        {Text(u"Backups"), Key(VK_TSOFT1), Text(u"May"), Key(VK_TSOFT1)}, TRUE, u"\\My Documents\\Backups\\May.nbk", 0,
        0},
    {"a path too long for the buffer", false, OFN_FILEMUSTEXIST, kBackups, u"", 10,
        {Key(VK_DOWN), Key(VK_DOWN), Key(VK_TACTION)}, FALSE, u"", FNERR_BUFFERTOOSMALL, 0},
    {"an initial folder that is missing starts in My Documents", true, OFN_OVERWRITEPROMPT, kBackups,
        u"\\Nowhere\\x.nbk", 261, {Key(VK_TSOFT1)}, TRUE, u"\\My Documents\\x.nbk", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Files, FileDialogs, ::testing::ValuesIn(kFileCases), NameOfCase());

// No idle hook is set here, so nothing would answer a dialog if one opened. Each call has to fail
// on its arguments alone.
TEST(FileDialogRequests, AreCheckedBeforeAnythingShows)
{
    TempDevice device;
    WCHAR file[261] = {};
    OPENFILENAMEW request{};
    // Four bytes short of the real structure. The other fields are filled in, which leaves the
    // size as the reason for the refusal.
    request.lStructSize = sizeof request - 4;
    request.lpstrFile = file;
    request.nMaxFile = 261;
    EXPECT_FALSE(GetOpenFileNameW(&request));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    // No request at all gives the same error as one of the wrong size.
    EXPECT_FALSE(GetSaveFileNameW(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    // The size is put right again so that the check reaches the null file pointer, which has an
    // error code of its own.
    request.lStructSize = sizeof request;
    request.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileNameW(&request));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

// Complements the table's row for a short buffer, which checks the error code but not what is left
// in the buffer.
TEST(FileDialogRequests, TheBufferTooSmallHoldsTheSizeNeeded)
{
    TempDevice device;
    std::filesystem::create_directories(device.FileSystem() / "My Documents");
    std::ofstream(device.FileSystem() / "My Documents" / "Monday.nbk") << "x";
    WCHAR file[8] = {};
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.lpstrFilter = kBackups;
    request.lpstrFile = file;
    request.nMaxFile = 8;
    // There is no "Backups" folder in this test, so the list is ".." and "Monday.nbk" and a single
    // Down reaches the file.
    std::vector<UINT> keys{VK_DOWN, VK_TACTION};
    std::size_t next = 0;
    user::test::SetIdleHook([&] {
        if (FrontDialog() && next < keys.size())
            user::PressKey(keys[next++]);
    });
    EXPECT_FALSE(GetOpenFileNameW(&request));
    user::test::SetIdleHook(nullptr);
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // The first character carries a count, not text. The path has 24 characters, 14 up to the last
    // backslash and 10 for the name, so with the terminator the size needed is 25.
    EXPECT_EQ(file[0], std::u16string(u"\\My Documents\\Monday.nbk").size() + 1);
}

// The parameter is the screen's DPI. The member device is built before SetUp runs, so the screen
// is chosen on a device that already exists.
class FileDialogLooks : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        UseScreenOf(GetParam());
        const auto documents = device_.FileSystem() / "My Documents";
        std::filesystem::create_directories(documents / "Backups");
        for (const auto& name : {"Nimbrel Backup.nbk", "Monday.nbk", "notes.txt"})
            std::ofstream(documents / name) << "x";
    }
    void TearDown() override { user::test::SetIdleHook(nullptr); }
    TempDevice device_;
};

// Looks at the dialog while it is open, walks through the overwrite question and cancels. The list
// and title are copied out inside the hook because the windows are gone once the call returns.
TEST_P(FileDialogLooks, ListFoldersAndFilesOfTheChosenType)
{
    WCHAR file[261] = u"Nimbrel Backup.nbk";
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.lpstrFilter = kTwoTypes;
    request.lpstrFile = file;
    request.nMaxFile = 261;
    request.lpstrTitle = u"Backup file";
    // Without this flag the existing name would be saved at once, and there would be no question
    // to take the second screenshot of.
    request.Flags = OFN_OVERWRITEPROMPT;
    controls::ControlDescription list;
    std::u16string title;
    int step = 0;
    user::test::SetIdleHook([&] {
        const HWND front = FrontDialog();
        if (!front)
            return;
        // Counts the idle passes with a dialog in front: first the save dialog, then the question
        // over it, then the save dialog again.
        switch (step++) {
        case 0:
            controls::DescribeControl(GetDlgItem(front, 101), list);
            title.resize(64);
            // The call returns the length without the terminator, so the 64 characters of room
            // shrink to the 11 of "Backup file".
            title.resize(static_cast<std::size_t>(GetWindowTextW(front, title.data(), 64)));
            KeepScreenshot("savefile-" + std::to_string(GetParam()));
            user::PressKey(VK_TSOFT1);
            break;
        case 1:
            KeepScreenshot("savefile-replace-" + std::to_string(GetParam()));
            // On the question the right soft key refuses the replacement, which leads back to the
            // save dialog.
            user::PressKey(VK_TSOFT2);
            break;
        default:
            // Cancels the save dialog, hence the FALSE expected below. Any further pass presses
            // the same key, so the test can't stop with a dialog left open.
            user::PressKey(VK_TSOFT2);
            break;
        }
    });
    EXPECT_FALSE(GetSaveFileNameW(&request));
    EXPECT_EQ(title, u"Backup file");
    // Checked with ASSERT because the lines below index the items. Four entries means "notes.txt"
    // is left out: the first type of the filter is the one in force.
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_EQ(list.items[0].text, u"..");
    EXPECT_EQ(list.items[1].text, u"Backups");
    EXPECT_EQ(list.items[2].text, u"Monday.nbk");
    EXPECT_EQ(list.items[3].text, u"Nimbrel Backup.nbk");
    EXPECT_TRUE(list.items[3].selected);  // the initial name
}

// The names come out as "At96Dpi" and "At192Dpi", which tell more in a test report than the
// default index.
INSTANTIATE_TEST_SUITE_P(Dpi, FileDialogLooks, ::testing::Values(96, 192),
    [](const ::testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param) + "Dpi"; });

}  // namespace
}  // namespace nimbrel::test
