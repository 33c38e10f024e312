// The group list and the group editor, run from the main window's "Group
// texts" entry and driven through the idle hook with the phone's keys and
// the dialogs' commands; the platform's contact chooser is driven the same
// way, and what reached the composer and the registry is read from the
// device.
#include "contacts/GroupListDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../app/DialogScript.h"
#include "../app/MainWindowTesting.h"
#include "ContactsTesting.h"
#include "app/AppGlobals.h"
#include "controls/DialogAccess.h"
#include "kernel/Unicode.h"
#include "resources/resource.h"
#include "support/CaseName.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

// The place of the groups entry in the main window, as RunGroups hands it to Activate.
constexpr int GroupsPosition = 1;
// Lets a script step wait for the platform's contact chooser in the same way as for the program's
// own dialogs.
constexpr WORD Chooser = controls::kContactChooserTemplateId;

std::u16string GroupKey(const std::u16string& name)
{
    return std::u16string(GroupsKeyPath) + name;
}

// Writes the two values directly, so a test can choose the key name and see later whether the same
// key was kept.
void StoreGroup(const std::u16string& keyName, const std::u16string& name, const std::vector<DWORD>& ids)
{
    WriteRawText(GroupKey(keyName), nullptr, name);
    WriteRaw(GroupKey(keyName), u"Contacts", REG_BINARY, IdBytes(ids));
}

// The group names stored under Groups, sorted, with their stored members.
struct StoredGroup {
    std::u16string name;
    std::vector<BYTE> members;
    // Compares the name and the raw member bytes, so a changed order of members counts as a
    // difference.
    bool operator==(const StoredGroup&) const = default;
};

// Goes through the raw keys and not the program's own list, so a key left behind by mistake shows
// up even if it would not load as a group. A missing value gives an empty field.
std::vector<StoredGroup> StoredGroups()
{
    std::vector<StoredGroup> groups;
    for (const auto& key : SubkeyNames(GroupsKeyPath)) {
        const auto name = ReadRaw(GroupKey(key), nullptr);
        const auto members = ReadRaw(GroupKey(key), u"Contacts");
        StoredGroup group;
        // Two bytes are the least that can hold a terminator. The text is then taken up to its
        // first zero.
        if (name && name->bytes.size() >= 2)
            group.name = reinterpret_cast<const char16_t*>(name->bytes.data());
        if (members)
            group.members = members->bytes;
        groups.push_back(group);
    }
    // Keys are named by GUID, so their order says nothing about the names. Sorting lets tests
    // write the expected groups by name.
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return groups;
}

std::vector<std::u16string> Labels(HWND list)
{
    std::vector<std::u16string> labels;
    const int count = ListView_GetItemCount(list);
    for (int i = 0; i < count; ++i) {
        // Room for 63 characters and a terminator, well above the 25 that a group name may have.
        WCHAR text[64] = {};
        ListView_GetItemText(list, i, 0, text, ARRAYSIZE(text));
        labels.emplace_back(text);
    }
    return labels;
}

std::u16string SelectedLabel(HWND list)
{
    // Starting at -1 includes the first row in the search. Without a selection the call returns
    // -1, which becomes an empty string and never reaches the index below.
    const int selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (selected < 0)
        return u"";
    return Labels(list)[static_cast<std::size_t>(selected)];
}

// The texts the list drew at its last paint, in order.
std::vector<std::u16string> Drawn(HWND list)
{
    // Carries out any paint still pending, so the recorded texts belong to the list's present
    // state and not to an earlier one.
    UpdateWindow(list);
    std::vector<std::u16string> texts;
    for (const auto& text : user::DrawnTexts(list))
        texts.push_back(text.text);
    return texts;
}

std::vector<std::string> ComposedRecipients()
{
    std::vector<std::string> recipients;
    for (const auto& request : RequestsOf("compose")) {
        if (request.fields.value("pszAccount", "") == "SMS")
            recipients.push_back(request.fields.value("pszTo", ""));
    }
    return recipients;
}

// Builds a small popup menu and sends the message that a dialog gets just before a menu opens,
// then reads how the dialog left the item. The command asked about must be among those listed:
// GetMenuState returns -1 for an unknown item, which would read as greyed.
bool Grayed(HWND dialog, UINT command, std::initializer_list<UINT> commands)
{
    const HMENU menu = CreatePopupMenu();
    for (const UINT id : commands)
        AppendMenuW(menu, MF_STRING, id, u"item");
    // Sent and not posted, so the dialog has updated the items before their state is read.
    SendMessageW(dialog, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    const bool grayed = (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0;
    DestroyMenu(menu);
    return grayed;
}

void Command(HWND dialog, UINT command)
{
    // Posted, so the script step returns first and the dialog handles the command from its message
    // loop. Several commands posted in one step are handled in order.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

class GroupDialogsTest : public MainWindowTesting {
protected:
    // The two contacts are added here so that every test can use their ids. With the sample flag
    // clear, a test that stores no group of its own meets the sample groups on opening the list.
    void SetUp() override
    {
        MainWindowTesting::SetUp();
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        App.MainWindow.Settings.SampleGrp = FALSE;
        anna_ = AddDeviceContact(u"Anna Berg", u"+1 555 0100");
        bo_ = AddDeviceContact(u"Bo Lind", u"+1 555 0101");
    }
    void TearDown() override
    {
        // The base class is torn down while COM is still running, and COM ends last.
        MainWindowTesting::TearDown();
        CoUninitialize();
    }

    // Opens the groups from the main window and runs the script; the quit
    // code when the program closed afterwards.
    std::optional<int> RunGroups(std::vector<DialogStep> steps)
    {
        // The script must exist before the entry is activated, so that it is in place when the
        // first dialog opens. Each step names the dialog it waits for and what to do there.
        DialogScript script(std::move(steps));
        Activate(GroupsPosition);
        const std::optional<int> quit = Drain();
        // Steps left over mean that a dialog did not appear, or did not stay open, as the test
        // expected. This check is what proves the sequence of dialogs.
        EXPECT_TRUE(script.Finished()) << "steps run: " << script.Done();
        return quit;
    }

    DWORD anna_ = 0;
    DWORD bo_ = 0;
};

// Opens the list three times: to have the samples made, to delete them, and to see that they stay
// away. The steps only collect what they see in local variables, most of which are compared once
// the dialogs have closed.
TEST_F(GroupDialogsTest, FirstOpeningMakesTheSampleGroupsOnceAndForAll)
{
    ASSERT_EQ(CreateInteractive(), S_OK);
    std::vector<std::u16string> labels;
    std::vector<std::u16string> drawn;
    RunGroups({{IDD_GROUPS, [&](HWND dialog) {
                    const HWND list = GetDlgItem(dialog, IDC_LIST);
                    labels = Labels(list);
                    drawn = Drawn(list);
                    KeepScreenshot("group-list-samples");
                    Command(dialog, IDCANCEL);
                }}});
    std::vector<std::u16string> names = {
        LibraryString(IDS_SAMPLE_GROUP1), LibraryString(IDS_SAMPLE_GROUP2), LibraryString(IDS_SAMPLE_GROUP3)};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(labels, names);
    const std::u16string none = LibraryString(IDS_GROUP_NO_MEMBERS);
    // Each row draws two texts, the name and then the line about its members, so three groups give
    // six entries.
    EXPECT_EQ(drawn, (std::vector<std::u16string>{names[0], none, names[1], none, names[2], none}));
    EXPECT_TRUE(App.MainWindow.Settings.SampleGrp);

    // Deleting them all does not bring them back.
    RunGroups({{IDD_GROUPS,
                   [](HWND dialog) {
                       // Three deletes are queued at once, one for each sample. The list ends up
                       // empty only if a group is selected again after each deletion.
                       for (int i = 0; i < 3; ++i)
                           Command(dialog, IDM_DELETE);
                   }},
        {IDD_GROUPS, [&](HWND dialog) {
             labels = Labels(GetDlgItem(dialog, IDC_LIST));
             Command(dialog, IDCANCEL);
         }}});
    EXPECT_TRUE(labels.empty());
    EXPECT_TRUE(StoredGroups().empty());
    // A third opening tells a lasting deletion from a list that was merely emptied on the screen.
    RunGroups({{IDD_GROUPS, [&](HWND dialog) {
                    labels = Labels(GetDlgItem(dialog, IDC_LIST));
                    drawn = Drawn(GetDlgItem(dialog, IDC_LIST));
                    KeepScreenshot("group-list-empty");
                    Command(dialog, IDCANCEL);
                }}});
    EXPECT_TRUE(labels.empty());
    // A list without rows draws one explanatory text in their place.
    EXPECT_EQ(drawn, std::vector<std::u16string>{LibraryString(IDS_GROUPS_EMPTY)});
    EXPECT_TRUE(StoredGroups().empty());
}

TEST_F(GroupDialogsTest, GroupsAreSortedByNameWithTheirMemberCounts)
{
    // The keys are stored out of alphabetical order, so a list that merely followed them would
    // show Zoo first.
    StoreGroup(u"{1}", u"Zoo", {anna_, bo_});
    StoreGroup(u"{2}", u"Alps", {anna_});
    StoreGroup(u"{3}", u"Mid", {});
    ASSERT_EQ(CreateInteractive(), S_OK);
    std::vector<std::u16string> drawn;
    RunGroups({{IDD_GROUPS, [&](HWND dialog) {
                    drawn = Drawn(GetDlgItem(dialog, IDC_LIST));
                    KeepScreenshot("group-list");
                    Command(dialog, IDCANCEL);
                }}});
    std::u16string two(64, 0);
    // wsprintfW returns the number of characters written, and the resize cuts the 64-character
    // buffer to that length so that the comparison sees no trailing zeros.
    two.resize(static_cast<std::size_t>(wsprintfW(two.data(), LibraryString(IDS_GROUP_MEMBERS).c_str(), 2)));
    EXPECT_EQ(drawn, (std::vector<std::u16string>{u"Alps", LibraryString(IDS_GROUP_ONE_MEMBER), u"Mid",
                         LibraryString(IDS_GROUP_NO_MEMBERS), u"Zoo", two}));
    EXPECT_FALSE(App.MainWindow.Settings.SampleGrp) << "groups were there already";
}

// How a group is sent to, and whether the feature then counts as done.
struct SendCase {
    std::string name;
    UINT key;
};

// Both keys run through the same test, so they must give the same recipients and the same ending.
class SendTest : public GroupDialogsTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendTest, OpensTheComposerToAllMembersOnceAndEndsTheFeature)
{
    StoreDword(u"AutoExit", 1);
    // Alps comes first and holds only Anna. If the Down key had no effect, the recipients would
    // show it.
    StoreGroup(u"{1}", u"Alps", {anna_});
    StoreGroup(u"{2}", u"Family", {bo_, anna_});
    ASSERT_EQ(CreateInteractive(), S_OK);
    const UINT key = GetParam().key;
    const std::optional<int> quit = RunGroups({{IDD_GROUPS, [&](HWND dialog) {
                                                    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_LIST));
                                                    // Down moves from Alps to Family and the key under
                                                    // test then sends. No step closes the dialog, so it
                                                    // has to close by itself.
                                                    PressKeys({VK_DOWN, key});
                                                }}});
    // A single entry means one composer for the whole group. Bo stands before Anna because the
    // recipients follow the stored member order, not the alphabet.
    EXPECT_EQ(ComposedRecipients(), std::vector<std::string>{"Bo Lind <+1 555 0101>;Anna Berg <+1 555 0100>;"});
    EXPECT_EQ(quit, 18) << "a successful feature closes the program with AutoExit";
}

// The left soft key arrives as F1 and the action key as Return.
INSTANTIATE_TEST_SUITE_P(Keys, SendTest,
    ::testing::Values(SendCase{"SendSoftKey", VK_F1}, SendCase{"ActionKey", VK_RETURN}), NameOfCase());

// AutoExit is switched on so that a failed send wrongly counted as done would show up as a quit
// code.
TEST_F(GroupDialogsTest, AGroupWhoseMembersAreAllGoneStaysInTheListAndComposesNothing)
{
    StoreDword(u"AutoExit", 1);
    StoreGroup(u"{1}", u"Gone", {bo_});
    // Removed after the group was stored, so the group keeps an id that no longer leads to a
    // contact.
    RemoveDeviceContact(bo_);
    ASSERT_EQ(CreateInteractive(), S_OK);
    // The second step needs the list again, so the script finishes only if the failed send left
    // the dialog open.
    const std::optional<int> quit = RunGroups({{IDD_GROUPS, [](HWND) { PressKeys({VK_F1}); }},
        {IDD_GROUPS, [](HWND dialog) { Command(dialog, IDCANCEL); }}});
    EXPECT_TRUE(ComposedRecipients().empty());
    EXPECT_EQ(quit, std::nullopt) << "a cancelled feature never closes the program";
}

// Return on a group with members would send to it. Without members it leads to choosing a contact,
// and the choice is stored without a Done in the editor. The list then shows the new count, and no
// composer opens.
TEST_F(GroupDialogsTest, ActivatingAGroupWithoutMembersPicksOneAndSavesIt)
{
    StoreGroup(u"{1}", u"Lonely", {});
    ASSERT_EQ(CreateInteractive(), S_OK);
    std::vector<std::u16string> drawn;
    RunGroups({{IDD_GROUPS, [](HWND) { PressKeys({VK_RETURN}); }},
        // The editor is not shown yet: the chooser comes at once. Bo is the
        // second contact by name.
        {Chooser,
            [](HWND) {
                KeepScreenshot("group-contact-chooser");
                PressKeys({VK_DOWN, VK_RETURN});
            }},
        {IDD_GROUPS, [&](HWND dialog) {
             drawn = Drawn(GetDlgItem(dialog, IDC_LIST));
             Command(dialog, IDCANCEL);
         }}});
    EXPECT_TRUE(ComposedRecipients().empty());
    // Exactly one member, Bo, shows that the Down key in the chooser took effect and that the
    // choice reached the registry.
    EXPECT_EQ(StoredGroups(), (std::vector<StoredGroup>{{u"Lonely", IdBytes({bo_})}}));
    EXPECT_EQ(drawn, (std::vector<std::u16string>{u"Lonely", LibraryString(IDS_GROUP_ONE_MEMBER)}));
}

// A new group gets its key only when it is saved. Text typed before Cancel must therefore leave
// neither a row in the list nor a key in the registry.
TEST_F(GroupDialogsTest, ANewGroupCancelledLeavesNoKey)
{
    StoreGroup(u"{1}", u"Kept", {anna_});
    ASSERT_EQ(CreateInteractive(), S_OK);
    std::vector<std::u16string> labels;
    RunGroups({{IDD_GROUPS, [](HWND dialog) { Command(dialog, IDM_NEW); }},
        {IDD_GROUP_EDIT,
            [](HWND dialog) {
                // The injected text goes to the control with the focus, so the name field has to
                // be given it first.
                SetFocus(GetDlgItem(dialog, IDC_GROUP_NAME));
                user::InjectText(u"Never");
            }},
        {IDD_GROUP_EDIT, [](HWND dialog) { Command(dialog, IDCANCEL); }},
        {IDD_GROUPS, [&](HWND dialog) {
             labels = Labels(GetDlgItem(dialog, IDC_LIST));
             Command(dialog, IDCANCEL);
         }}});
    EXPECT_EQ(labels, std::vector<std::u16string>{u"Kept"});
    EXPECT_EQ(StoredGroups(), (std::vector<StoredGroup>{{u"Kept", IdBytes({anna_})}}));
}

// One pass through the editor: the name limit, the Back key, two members picked in the chooser and
// Done. Some steps stop after sending input, so that the next step sees the dialog once that input
// has been handled.
TEST_F(GroupDialogsTest, ANewGroupGetsItsNameAndMembersAndIsSelected)
{
    StoreGroup(u"{1}", u"Kept", {});
    ASSERT_EQ(CreateInteractive(), S_OK);
    bool doneAtStart = true;
    std::u16string typed;
    bool doneWithName = false;
    std::vector<std::u16string> members;
    std::vector<std::u16string> drawnMembers;
    std::u16string selectedMember;
    std::u16string selectedGroup;
    RunGroups({{IDD_GROUPS, [](HWND dialog) { Command(dialog, IDM_NEW); }},
        {IDD_GROUP_EDIT,
            [&](HWND dialog) {
                // Taken before anything is typed, while the name is still empty.
                doneAtStart = LeftSoftKeyEnabled(dialog);
                SetFocus(GetDlgItem(dialog, IDC_GROUP_NAME));
                // One character more than a name holds, and Back takes the
                // last one away.
                user::InjectText(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
            }},
        {IDD_GROUP_EDIT,
            [&](HWND dialog) {
                typed = TextOf(GetDlgItem(dialog, IDC_GROUP_NAME));
                // Back arrives as Escape. In the name field it takes away one character and does
                // not close the editor, leaving the 24 letters up to X.
                PressKeys({VK_ESCAPE});
            }},
        {IDD_GROUP_EDIT,
            [&](HWND dialog) {
                doneWithName = LeftSoftKeyEnabled(dialog);
                // Puts back the letter that Back removed, so the name is at its full 25 characters
                // again when it is saved.
                user::InjectText(u"Y");
            }},
        {IDD_GROUP_EDIT, [](HWND dialog) { Command(dialog, IDM_NEW); }},
        {Chooser, [](HWND) { PressKeys({VK_RETURN}); }},
        {IDD_GROUP_EDIT, [](HWND dialog) { Command(dialog, IDM_NEW); }},
        {Chooser, [](HWND) { PressKeys({VK_DOWN, VK_RETURN}); }},
        {IDD_GROUP_EDIT,
            [&](HWND dialog) {
                const HWND list = GetDlgItem(dialog, IDC_LIST);
                members = Labels(list);
                drawnMembers = Drawn(list);
                selectedMember = SelectedLabel(list);
                EXPECT_EQ(GetFocus(), list);
                KeepScreenshot("group-editor");
                // In the editor the left soft key is Done: it saves the group and returns to the
                // list.
                PressKeys({VK_F1});
            }},
        {IDD_GROUPS, [&](HWND dialog) {
             selectedGroup = SelectedLabel(GetDlgItem(dialog, IDC_LIST));
             Command(dialog, IDCANCEL);
         }}});
    EXPECT_FALSE(doneAtStart) << "Done is greyed while the name is empty";
    EXPECT_EQ(typed, u"ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_TRUE(doneWithName);
    EXPECT_EQ(members.size(), 2u);
    // Each member is drawn as a single text, so the drawn texts and the row labels must be equal.
    EXPECT_EQ(drawnMembers, members) << "the list shows each member's name";
    EXPECT_EQ(selectedMember, u"Bo Lind") << "the contact just added";
    const std::u16string name = u"ABCDEFGHIJKLMNOPQRSTUVWXY";
    EXPECT_EQ(selectedGroup, name);
    // The members are stored in the order they were picked, Anna and then Bo. The new group stands
    // before Kept because StoredGroups sorts by name.
    EXPECT_EQ(StoredGroups(), (std::vector<StoredGroup>{{name, IdBytes({anna_, bo_})}, {u"Kept", {}}}));
}

// Edits the group twice, first deleting one selected member and then all of them. Each round ends
// with Done, so the second starts from what the first one saved.
TEST_F(GroupDialogsTest, EditingRemovesMembersAndTheMenuFollowsTheSelection)
{
    StoreGroup(u"{1}", u"Pair", {anna_, bo_});
    ASSERT_EQ(CreateInteractive(), S_OK);
    std::vector<std::u16string> left;
    RunGroups({{IDD_GROUPS, [](HWND dialog) { Command(dialog, IDM_EDIT); }},
        {IDD_GROUP_EDIT,
            [&](HWND dialog) {
                // Both commands are put into the test menu each time, though only the one asked
                // about is checked.
                EXPECT_FALSE(Grayed(dialog, IDM_DELETE, {IDM_DELETE, IDM_DELETE_ALL}));
                EXPECT_FALSE(Grayed(dialog, IDM_DELETE_ALL, {IDM_DELETE, IDM_DELETE_ALL}));
                // Each contact was put at the top: the last member first.
                EXPECT_EQ(Labels(GetDlgItem(dialog, IDC_LIST)), (std::vector<std::u16string>{u"Anna Berg", u"Bo Lind"}));
                // Index -1 applies the change to every row, which clears the selection. Delete
                // needs a selected row and must now be greyed.
                ListView_SetItemState(GetDlgItem(dialog, IDC_LIST), -1, 0, LVIS_SELECTED);
                EXPECT_TRUE(Grayed(dialog, IDM_DELETE, {IDM_DELETE, IDM_DELETE_ALL}));
                // Selects the first row, Anna, so that the delete below has a known target and
                // only Bo remains.
                ListView_SetItemState(GetDlgItem(dialog, IDC_LIST), 0, LVIS_SELECTED, LVIS_SELECTED);
                Command(dialog, IDM_DELETE);
            }},
        {IDD_GROUP_EDIT,
            [&](HWND dialog) {
                left = Labels(GetDlgItem(dialog, IDC_LIST));
                PressKeys({VK_F1});
            }},
        {IDD_GROUPS, [](HWND dialog) { Command(dialog, IDM_EDIT); }},
        {IDD_GROUP_EDIT, [](HWND dialog) { Command(dialog, IDM_DELETE_ALL); }},
        {IDD_GROUP_EDIT,
            [](HWND dialog) {
                EXPECT_TRUE(Labels(GetDlgItem(dialog, IDC_LIST)).empty());
                // Without rows there is nothing to delete, so both commands are greyed. Done still
                // works, since a group may be saved without members.
                EXPECT_TRUE(Grayed(dialog, IDM_DELETE_ALL, {IDM_DELETE, IDM_DELETE_ALL}));
                EXPECT_TRUE(Grayed(dialog, IDM_DELETE, {IDM_DELETE, IDM_DELETE_ALL}));
                KeepScreenshot("group-editor-empty");
                PressKeys({VK_F1});
            }},
        {IDD_GROUPS, [](HWND dialog) { Command(dialog, IDCANCEL); }}});
    EXPECT_EQ(left, std::vector<std::u16string>{u"Bo Lind"});
    // The group outlives its last member: its key stays and its member value has no bytes.
    EXPECT_EQ(StoredGroups(), (std::vector<StoredGroup>{{u"Pair", {}}}));
}

// The value type of the name serves as a marker for a save, because rewriting the same name and
// members would otherwise leave no trace. Return in the chooser takes Anna, the first contact, who
// is already a member.
TEST_F(GroupDialogsTest, AddingAMemberAgainChangesNothingAndStoresNothing)
{
    // Stored as REG_EXPAND_SZ: any save would write it back as REG_SZ.
    const std::u16string name = u"Solo";
    const auto* first = reinterpret_cast<const BYTE*>(name.c_str());
    // Ten bytes are the four letters of "Solo" and the terminator, two bytes each.
    WriteRaw(GroupKey(u"{1}"), nullptr, REG_EXPAND_SZ, std::vector<BYTE>(first, first + 10));
    WriteRaw(GroupKey(u"{1}"), u"Contacts", REG_BINARY, IdBytes({anna_}));
    ASSERT_EQ(CreateInteractive(), S_OK);
    RunGroups({{IDD_GROUPS, [](HWND dialog) { Command(dialog, IDM_EDIT); }},
        {IDD_GROUP_EDIT, [](HWND dialog) { Command(dialog, IDM_NEW); }},
        {Chooser, [](HWND) { PressKeys({VK_RETURN}); }},
        {IDD_GROUP_EDIT,
            [](HWND dialog) {
                // A member picked a second time must not get a second row.
                EXPECT_EQ(Labels(GetDlgItem(dialog, IDC_LIST)), std::vector<std::u16string>{u"Anna Berg"});
                PressKeys({VK_F1});
            }},
        {IDD_GROUPS, [](HWND dialog) { Command(dialog, IDCANCEL); }}});
    const auto stored = ReadRaw(GroupKey(u"{1}"), nullptr);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, static_cast<DWORD>(REG_EXPAND_SZ));
}

// Renaming must write to the existing key. A save under a new key would leave the old name behind
// as a second group.
TEST_F(GroupDialogsTest, RenamingKeepsTheKeyAndTheListRowShowsTheNewName)
{
    StoreGroup(u"{1}", u"Old", {anna_});
    ASSERT_EQ(CreateInteractive(), S_OK);
    std::vector<std::u16string> drawn;
    RunGroups({{IDD_GROUPS, [](HWND dialog) { Command(dialog, IDM_EDIT); }},
        {IDD_GROUP_EDIT,
            [](HWND dialog) {
                // Replaces the whole text at once instead of typing after the old name.
                SetDlgItemTextW(dialog, IDC_GROUP_NAME, u"New");
                PressKeys({VK_F1});
            }},
        {IDD_GROUPS, [&](HWND dialog) {
             // Read from the list that was open all along, so its row must have been updated after
             // the editor closed.
             drawn = Drawn(GetDlgItem(dialog, IDC_LIST));
             Command(dialog, IDCANCEL);
         }}});
    EXPECT_EQ(SubkeyNames(GroupsKeyPath), std::vector<std::u16string>{u"{1}"});
    EXPECT_EQ(StoredGroups(), (std::vector<StoredGroup>{{u"New", IdBytes({anna_})}}));
    EXPECT_EQ(drawn, (std::vector<std::u16string>{u"New", LibraryString(IDS_GROUP_ONE_MEMBER)}));
}

}  // namespace
}  // namespace nimbrel::test
