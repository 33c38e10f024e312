// The main window's content in an interactive run: the six features, what
// activating them does with and without AutoExit, the own number asked for
// until one is stored, the menu bar's commands and the commands that need a
// selected feature.
#include "app/FeatureList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DialogScript.h"
#include "MainWindowTesting.h"
#include "app/AppGlobals.h"
#include "device/Config.h"
#include "display/Screen.h"
#include "kernel/Unicode.h"
#include "resources/resource.h"
#include "support/CaseName.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

// The captions and descriptions of the list in display order.
constexpr UINT Captions[] = {IDS_FEATURE_OWNNUMBER, IDS_FEATURE_GROUPS, IDS_FEATURE_MISSEDCALLS,
    IDS_FEATURE_SCHEDULE, IDS_FEATURE_STATISTICS, IDS_FEATURE_BACKUP};
// Index for index the partner of Captions; the drawing test pairs the two arrays by position, so a
// new feature needs an entry at the same place in both.
constexpr UINT Descriptions[] = {IDS_FEATURE_OWNNUMBER_DESC, IDS_FEATURE_GROUPS_DESC,
    IDS_FEATURE_MISSEDCALLS_DESC, IDS_FEATURE_SCHEDULE_DESC, IDS_FEATURE_STATISTICS_DESC, IDS_FEATURE_BACKUP_DESC};

std::string Utf8(const std::u16string& text)
{
    return kernel::ToUtf8(text);
}

// Numbers of the SMS messages composed so far, in the order of the requests and with repeats kept.
// Mails are compose requests as well, so the account name tells them apart.
std::vector<std::string> ComposedNumbers()
{
    std::vector<std::string> numbers;
    for (const auto& request : RequestsOf("compose")) {
        if (request.fields.value("pszAccount", "") == "SMS")
            numbers.push_back(request.fields.value("pszTo", ""));
    }
    return numbers;
}

class FeatureListTest : public MainWindowTesting {};

TEST_F(FeatureListTest, InteractiveStartShowsTheSixFeaturesWithTheFirstSelectedAndFocused)
{
    ASSERT_EQ(CreateInteractive(), S_OK);
    const HWND list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ListView_GetItemCount(list), 6);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 0);
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 0);
    EXPECT_EQ(GetFocus(), list);
    RECT client{};
    GetClientRect(App.MainWindow.Window, &client);
    RECT rect{};
    GetWindowRect(list, &rect);
    // A client rectangle starts at 0,0, so its right and bottom are its width and height: the list
    // must fill the window completely.
    EXPECT_EQ(rect.right - rect.left, client.right);
    EXPECT_EQ(rect.bottom - rect.top, client.bottom);

    // Each row: the caption in bold, then the description, in display order.
    std::vector<std::u16string> expected;
    for (int i = 0; i < 6; ++i) {
        expected.push_back(LibraryString(Captions[i]));
        expected.push_back(LibraryString(Descriptions[i]));
    }
    std::vector<std::u16string> drawn;
    for (const auto& text : user::DrawnTexts(list)) {
        drawn.push_back(text.text);
        // The text is already appended here, so odd sizes are captions: the first text gives size
        // 1 and weight 700, the second gives size 2 and weight 400.
        const bool caption = drawn.size() % 2 == 1;
        EXPECT_EQ(text.fontWeight, caption ? 700 : 400) << Utf8(text.text);
    }
    EXPECT_EQ(drawn, expected);

    const auto keys = display::SoftKeyBarTexts();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].text, u"Exit");
    EXPECT_EQ(keys[1].text, u"Menu");
    KeepScreenshot("main-window");
}

TEST_F(FeatureListTest, HiddenRunsHaveNeitherListNorMenuBar)
{
    ASSERT_EQ(CreateHidden(), S_OK);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(App.MainWindow.MenuBar, nullptr);
    // In an interactive run these messages concern the list; here the window has to get through
    // them without one, and without quitting.
    SendMessageW(App.MainWindow.Window, WM_SIZE, SIZE_RESTORED, 0);
    SendMessageW(App.MainWindow.Window, WM_SETFOCUS, 0, 0);
    SendMessageW(App.MainWindow.Window, WM_COMMAND, IDM_SUPPORT_MAIL + 100, 0);
    EXPECT_EQ(Drain(), std::nullopt);
}

struct AutoExitCase {
    std::string name;
    int position;
    DWORD autoExit;
    bool closes;
    std::vector<std::string> composed;
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the namespace of the
// struct; otherwise reports show the parameter as raw bytes.
void PrintTo(const AutoExitCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface rather than TestWithParam, which would bring in a second ::testing::Test base
// beside the fixture's own.
class AutoExitTest : public FeatureListTest, public ::testing::WithParamInterface<AutoExitCase> {};

TEST_P(AutoExitTest, ClosesOnlyAfterASuccessfulFeatureThatAllowsIt)
{
    const AutoExitCase& c = GetParam();
    // Both values go into the registry before the window is created, so that they are there from
    // its start.
    StoreDword(u"AutoExit", c.autoExit);
    StoreString(u"MyNumber", u"+15550001111");
    ASSERT_EQ(CreateInteractive(), S_OK);
    Activate(c.position);
    const std::optional<int> quit = Drain();
    // 18 is the quit code of the closing main window, the same that follows DestroyWindow in the
    // own-number test; no value means that the program is still running.
    EXPECT_EQ(quit, c.closes ? std::optional<int>(18) : std::nullopt);
    EXPECT_EQ(IsWindow(App.MainWindow.Window) != FALSE, !c.closes);
    EXPECT_EQ(ComposedNumbers(), c.composed);
    if (!c.closes) {
        EXPECT_EQ(GetFocus(), List());
    }
}

// The own-number feature here; every other feature's AutoExit is checked by
// its own suite (tests/Exe/contacts, missedcall, scheduler, statistics,
// backup).
INSTANTIATE_TEST_SUITE_P(Features, AutoExitTest,
    ::testing::Values(AutoExitCase{"own number with AutoExit", 0, 1, true, {"+15550001111"}},
        AutoExitCase{"own number without AutoExit", 0, 0, false, {"+15550001111"}}),
    NameOfCase());

// A number can be missing in two ways, with no registry value or with an empty one, and both must
// lead to the question.
struct MissingNumberCase {
    std::string name;
    bool storeEmpty;
};

void PrintTo(const MissingNumberCase& c, std::ostream* out)
{
    *out << c.name;
}

class OwnNumberTest : public FeatureListTest, public ::testing::WithParamInterface<MissingNumberCase> {};

// Three activations in one run: a cancelled question, a confirmed one, and one that needs no
// question. Each has a DialogScript in a block of its own, because the script's destructor removes
// the idle hook and the next script installs a new one.
TEST_P(OwnNumberTest, AsksForTheNumberUntilOneIsConfirmedThenComposesAtOnce)
{
    if (GetParam().storeEmpty)
        StoreString(u"MyNumber", u"");
    device::SetConfig("phone.number", "+15550100100");
    ASSERT_EQ(CreateInteractive(), S_OK);

    // Cancelled: nothing is composed and nothing is stored.
    std::u16string prefilled;
    // Filled in by the step while the dialog is up and checked after the block, so they must
    // outlive the script.
    bool numeric = false;
    {
        DialogScript script({{IDD_TEXT_ENTRY, [&](HWND dialog) {
                                  prefilled = TextOf(GetDlgItem(dialog, IDC_TEXT));
                                  numeric = SendDlgItemMessageW(dialog, IDC_TEXT, EM_GETINPUTMODE, 0, 0) ==
                                            EIM_NUMBERS;
                                  EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_LABEL1)),
                                      LibraryString(IDS_PROMPT_OWNNUMBER));
                                  KeepScreenshot("own-number-prompt");
                                  PressKeys({VK_F2});
                              }}});
        Activate(0);
        EXPECT_EQ(Drain(), std::nullopt);
        // Without this check the test would also pass if the dialog never appeared, as a step that
        // does not run reports nothing.
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(prefilled, u"+15550100100") << "the cellular line's number";
    EXPECT_TRUE(numeric);
    EXPECT_TRUE(ComposedNumbers().empty());
    // Cancelling leaves the setting as it was loaded: a null pointer when the registry had no
    // value, an empty string when it held one.
    EXPECT_EQ(App.MainWindow.Settings.MyNumber != nullptr, GetParam().storeEmpty);

    // Confirmed with another number than the line's: that one is stored and
    // composed for, and reaches the registry with the next save.
    {
        // Two steps for one dialog: the injected text is queued and reaches the edit field only
        // after this step returns, so the confirming key waits for the next step.
        DialogScript script({{IDD_TEXT_ENTRY, [](HWND dialog) {
                                  SetDlgItemTextW(dialog, IDC_TEXT, u"");
                                  user::InjectText(u"5550123");
                              }},
            {IDD_TEXT_ENTRY, [](HWND) { PressKeys({VK_F1}); }}});
        Activate(0);
        EXPECT_EQ(Drain(), std::nullopt);
        EXPECT_TRUE(script.Finished());
    }
    ASSERT_TRUE(App.MainWindow.Settings.MyNumber);
    EXPECT_EQ(std::u16string(App.MainWindow.Settings.MyNumber.get()), u"5550123");
    EXPECT_EQ(ComposedNumbers(), std::vector<std::string>{"5550123"});
    // The registry still has its old state here, an empty string or no value; the new number
    // exists only in memory until the window is destroyed below.
    EXPECT_EQ(StoredString(u"MyNumber"), GetParam().storeEmpty ? std::optional<std::u16string>(u"") : std::nullopt);

    // Now known: no question.
    {
        // A script without steps is finished from the start, so any dialog that opens fails the
        // test and is cancelled instead of waiting for ever.
        DialogScript script({});
        Activate(0);
        EXPECT_EQ(Drain(), std::nullopt);
    }
    EXPECT_EQ(ComposedNumbers(), (std::vector<std::string>{"5550123", "5550123"}));

    // Destroying the main window both saves the settings and ends the message loop.
    DestroyWindow(App.MainWindow.Window);
    EXPECT_EQ(Drain(), 18);
    EXPECT_EQ(StoredString(u"MyNumber"), u"5550123");
}

INSTANTIATE_TEST_SUITE_P(Missing, OwnNumberTest,
    ::testing::Values(MissingNumberCase{"absent", false}, MissingNumberCase{"stored empty", true}), NameOfCase());

// An empty kind means that no request at all may be made, and the field and its value are then not
// looked at. A valueString other than 0 takes precedence over value.
struct CommandCase {
    std::string name;
    UINT command;
    std::string kind;        // of the request made, empty for none
    std::string field;       // one of its fields ...
    UINT valueString;        // ... and the string it holds,
    std::u16string value;    // or this text
    bool closes;
};

void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandTest : public FeatureListTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, RunsTheCommandAndGivesTheFocusBackToTheList)
{
    const CommandCase& c = GetParam();
    ASSERT_EQ(CreateInteractive(), S_OK);
    // The focus is moved off the list first; otherwise the focus check at the end would hold even
    // if the command did nothing about it.
    SetFocus(App.MainWindow.MenuBar);
    SendMessageW(App.MainWindow.Window, WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
    const std::optional<int> quit = Drain();
    EXPECT_EQ(quit, c.closes ? std::optional<int>(18) : std::nullopt);

    const auto requests = device::ListRequests();
    if (c.kind.empty()) {
        EXPECT_TRUE(requests.empty());
    } else {
        // Requests of every kind are counted, so a command that makes a second, unwanted one fails
        // here.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, c.kind);
        EXPECT_EQ(requests[0].fields.value(c.field, ""), Utf8(c.valueString ? LibraryString(c.valueString) : c.value));
    }
    if (!c.closes) {
        EXPECT_EQ(GetFocus(), List());
    }
}

// Opening the update page closes the program, while composing a mail leaves it running. The empty
// u"" in front of the address makes the whole joined literal UTF-16, although the macro itself may
// be a narrow string.
INSTANTIATE_TEST_SUITE_P(Commands, CommandTest,
    ::testing::Values(CommandCase{"exit", IDM_EXIT, "", "", 0, u"", true},
        CommandCase{"support mail", IDM_SUPPORT_MAIL, "compose", "pszSubject", IDS_SUPPORT_SUBJECT, u"", false},
        CommandCase{"recommendation", IDM_RECOMMEND, "compose", "pszSubject", IDS_RECOMMEND_SUBJECT, u"", false},
        CommandCase{"update page", IDM_CHECK_UPDATE, "browse", "lpFile", 0,
            u"" NIMBREL_VENDOR_WEB "/mobile/update.aspx?id=1&ver=1.2", true},
        CommandCase{"a command of no action", IDM_SELECTION1, "", "", 0, u"", false}),
    NameOfCase());

TEST_F(FeatureListTest, RecommendationMailCarriesItsBody)
{
    ASSERT_EQ(CreateInteractive(), S_OK);
    SendMessageW(App.MainWindow.Window, WM_COMMAND, IDM_RECOMMEND, 0);
    Drain();
    const auto composed = RequestsOf("compose");
    ASSERT_EQ(composed.size(), 1u);
    EXPECT_EQ(composed[0].fields.value("pszBody", ""), Utf8(LibraryString(IDS_RECOMMEND_BODY)));
    // Null, not an empty string: the mail is composed with no recipient given.
    EXPECT_TRUE(composed[0].fields["pszTo"].is_null());
}

TEST_F(FeatureListTest, CommandsNeedingAFeatureAreGreyedWhileNoneIsSelected)
{
    ASSERT_EQ(CreateInteractive(), S_OK);
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, IDM_SELECTION1, u"First");
    AppendMenuW(menu, MF_STRING, IDM_SELECTION2, u"Second");
    AppendMenuW(menu, MF_STRING, IDM_SETTINGS, u"Settings");
    // GetMenuState returns -1 for an unknown id, which has the MF_GRAYED bit set, so each id asked
    // for must have been appended above.
    const auto grayed = [&](UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };

    // The first pass relies on the first feature being selected from the start.
    SendMessageW(App.MainWindow.Window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_FALSE(grayed(IDM_SELECTION1));
    EXPECT_FALSE(grayed(IDM_SELECTION2));

    // Index -1 applies the change to all items, which clears the whole selection.
    ListView_SetItemState(List(), -1, 0, LVIS_SELECTED);
    // Sent again because the items get their state when the popup is about to open, not when the
    // selection changes.
    SendMessageW(App.MainWindow.Window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_TRUE(grayed(IDM_SELECTION1));
    EXPECT_TRUE(grayed(IDM_SELECTION2));
    EXPECT_FALSE(grayed(IDM_SETTINGS));
    DestroyMenu(menu);
}

}  // namespace
}  // namespace nimbrel::test
