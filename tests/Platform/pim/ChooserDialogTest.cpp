// The contact chooser's screen driven with the phone's keys: choosing with
// the direction keys, Action and the soft keys, typing to narrow the list,
// Back, an empty list, an owner that is a control, and how it looks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "windows.h"
#include "pimstore.h"

#include "Platform/controls/Screenshots.h"
#include "PimTesting.h"
#include "controls/ControlState.h"
#include "controls/DialogAccess.h"
#include "pim/ContactStore.h"
#include "support/CaseName.h"
#include "user/DialogInfo.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"
#include "user/SoftKeys.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

// Child ids inside the chooser's dialog. They must match its template, or GetDlgItem returns null
// and the tests look at no control.
constexpr int kListId = 102;
constexpr int kSearchId = 101;

// The chooser in front, or null.
HWND FrontChooser()
{
    const HWND front = GetForegroundWindow();
    // The template id tells the chooser from another window in front, so keys are not sent to the
    // wrong one.
    if (!front || !IsWindowVisible(front) || user::DialogTemplateId(front) != controls::kContactChooserTemplateId)
        return nullptr;
    return front;
}

// Ends each drawn text with a bar, so a search for "Bo Lind|" matches only where a text ends, and
// texts drawn separately stay apart.
std::u16string Drawn(HWND window)
{
    std::u16string all;
    for (const auto& text : user::DrawnTexts(window))
        all += text.text + u"|";
    return all;
}

// One step of the user: a key pressed, or characters typed.
using Step = std::variant<UINT, std::u16string>;

// The variant's type decides the route: a UINT is pressed as a virtual key, a string is entered as
// characters.
void Perform(const Step& step)
{
    if (const UINT* key = std::get_if<UINT>(&step)) {
        user::PressKey(*key);
        return;
    }
    user::InjectText(std::get<std::u16string>(step));
}

// The contacts of the device, added in this order.
const std::vector<pim::ContactRecord> kPeople = {
    {0, u"Eva Öberg", u"+46 70 000 00 04", u"+46 8 000 00 04", u""},
    {0, u"Anna Berg", u"+1 555 0100 106", u"", u""},
    {0, u"Bo Lind", u"+1 555 0100 101", u"", u"+1 555 0100 301"},
    {0, u"Carl Ek", u"", u"+1 555 0100 999", u""},
    {0, u"Émile Zola", u"+33 6 00 00 00 03", u"", u""},
};

// Runs ChooseContact for the text-messaging numbers, taking one step each
// time the chooser's thread goes idle, and keeps what the screen showed.
class ChooserRun {
public:
    explicit ChooserRun(std::vector<Step> steps) : steps_(std::move(steps)) {}
    // The hook captures this, so it must not outlive the object, even when Run is left by an
    // exception.
    ~ChooserRun() { user::test::SetIdleHook(nullptr); }

    // ChooseContact does not return until the chooser closes, so the idle hook is what drives it
    // from inside. The steps or onScreen must close the chooser, because nothing more is pressed
    // once the steps run out. The step index is not reset, so an object serves for one run.
    HRESULT Run(CHOOSECONTACT& request)
    {
        user::test::SetIdleHook([this] {
            const HWND chooser = FrontChooser();
            // The thread can go idle before the chooser is in front; the step is then kept for a
            // later call.
            if (!chooser)
                return;
            seen = true;
            // Called before the step is taken, so it sees the screen as the previous steps left
            // it.
            if (onScreen)
                onScreen(chooser);
            // The index moves on before Perform starts, so an idle call from within Perform would
            // not repeat the same step.
            if (next_ < steps_.size())
                Perform(steps_[next_++]);
        });
        const HRESULT result = ChooseContact(&request);
        user::test::SetIdleHook(nullptr);
        return result;
    }

    // Set it before Run. It is called again on every idle with the chooser in front, so a test
    // that wants one particular screen has to count or guard for itself.
    std::function<void(HWND chooser)> onScreen;
    // Tells a chooser that was opened and left from a request refused before a screen appeared.
    bool seen = false;

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

CHOOSECONTACT TextMessagingRequest(HWND owner = nullptr)
{
    // Static because the request keeps a pointer to it after this function has returned.
    static const CEPROPID required[] = {PIMPR_ALL_TEXT_MESSAGING};
    CHOOSECONTACT request{};
    request.cbSize = sizeof request;
    request.hwndOwner = owner;
    // Both flags are set, so a successful run returns two BSTRs that the caller has to free.
    request.dwFlags = CCF_RETURNCONTACTNAME | CCF_RETURNPROPERTYVALUE;
    request.cRequiredProperties = 1;
    request.rgpropidRequiredProperties = required;
    return request;
}

// Gives a test a device holding kPeople. The device is a member and so exists before the
// constructor body adds the contacts to it.
class ChooserScreen {
protected:
    ChooserScreen()
    {
        for (const auto& person : kPeople)
            oids_[person.fileAs] = pim::AddContact(person);
    }

    // An unknown name yields 0, which is also the id of no choice, so names must be spelled
    // exactly as in kPeople.
    DWORD Oid(const std::u16string& name) { return oids_[name]; }

    TempDevice device_;
    std::map<std::u16string, DWORD> oids_;
};

struct ChoiceCase {
    std::string name;
    std::u16string typedBefore;  // the request's incremental filter
    std::vector<Step> steps;
    std::u16string chosen;  // empty: the user leaves without a choice
    std::u16string number;
};

void PrintTo(const ChoiceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChooserChoices : public ChooserScreen, public testing::TestWithParam<ChoiceCase> {};

// The list offers the mobile numbers sorted by name: Anna Berg, Bo Lind,
// Émile Zola, Eva Öberg (Carl Ek has none).
TEST_P(ChooserChoices, WriteTheChosenContactOrNothing)
{
    const ChoiceCase& c = GetParam();
    CHOOSECONTACT request = TextMessagingRequest();
    // The request borrows this text; the test parameter outlives the run.
    request.lpstrIncrementalFilter = c.typedBefore.empty() ? nullptr : c.typedBefore.c_str();
    ChooserRun run(c.steps);
    const HRESULT result = run.Run(request);
    // Taken over before the checks, so the strings are freed even when an assertion ends the test
    // early.
    OwnedBstr name(request.bstrContactName);
    OwnedBstr number(request.bstrPropertyValueSelected);
    EXPECT_TRUE(run.seen);
    // Leaving must clear or keep empty all the outputs, so a caller cannot mistake them for a
    // choice.
    if (c.chosen.empty()) {
        EXPECT_EQ(result, HRESULT_FROM_WIN32(ERROR_CANCELLED));
        EXPECT_EQ(request.oidContactID, 0u);
        EXPECT_EQ(request.propidSelected, 0u);
        EXPECT_EQ(name, nullptr);
        EXPECT_EQ(number, nullptr);
        return;
    }
    ASSERT_EQ(result, S_OK);
    EXPECT_EQ(request.oidContactID, Oid(c.chosen));
    EXPECT_EQ(request.propidSelected, PIMPR_MOBILE_TELEPHONE_NUMBER);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(std::u16string(name.get()), c.chosen);
    EXPECT_EQ(std::u16string(number.get()), c.number);
}

// Typed as UINT so that each converts to the key alternative of Step; the digits in the table are
// wrapped in UINT for the same reason.
const UINT Down = VK_DOWN, Up = VK_UP, Action = VK_TACTION, Select = VK_TSOFT1, Cancel = VK_TSOFT2, Back = VK_TBACK;

// Five Downs from Anna Berg go to rows 1, 2, 3, 3, 3, and Up then lands on row 2, Émile Zola; a
// list that wrapped round would end on Anna Berg instead. Keys 3 and 8 stand for "def" and "tuv"
// and so match "ev". "lx" matches nobody, and Back leaves "l", which finds Lind. With "q" there is
// no match, so Select and Action have to leave the chooser open for Cancel.
const ChoiceCase kChoiceCases[] = {
    {"Action chooses the first entry", u"", {Action}, u"Anna Berg", u"+1 555 0100 106"},
    {"Down and Action choose the second", u"", {Down, Action}, u"Bo Lind", u"+1 555 0100 101"},
    {"Down stops at the last entry", u"", {Down, Down, Down, Down, Down, Up, Select}, u"Émile Zola",
        u"+33 6 00 00 00 03"},
    {"typed letters narrow the list", u"", {std::u16string(u"ev"), Select}, u"Eva Öberg", u"+46 70 000 00 04"},
    {"keypad digits stand for their letters", u"", {UINT('3'), UINT('8'), Action}, u"Eva Öberg",
        u"+46 70 000 00 04"},
    {"a later word of the name matches", u"", {std::u16string(u"zo"), Action}, u"Émile Zola", u"+33 6 00 00 00 03"},
    {"Back deletes the last typed character", u"", {std::u16string(u"lx"), Back, Action}, u"Bo Lind",
        u"+1 555 0100 101"},
    {"the request's typed text narrows from the start", u"Lin", {Action}, u"Bo Lind", u"+1 555 0100 101"},
    {"Back with nothing typed leaves", u"", {Down, Back}, u"", u""},
    {"Back after deleting everything typed leaves", u"", {std::u16string(u"a"), Back, Back}, u"", u""},
    {"the Cancel soft key leaves", u"", {Down, Cancel}, u"", u""},
    {"Select without a match does nothing", u"", {std::u16string(u"q"), Select, Action, Cancel}, u"", u""},
};

INSTANTIATE_TEST_SUITE_P(Keys, ChooserChoices, testing::ValuesIn(kChoiceCases), NameOfCase());

// The one contact has a home number only, so a request for text-messaging numbers has nothing to
// offer.
TEST(ChooserEmpty, SaysThereIsNoContactWithAMobileNumberAndOnlyCancelWorks)
{
    TempDevice device;
    pim::AddContact({0, u"Carl Ek", u"", u"+1 555 0100 999", u""});
    CHOOSECONTACT request = TextMessagingRequest();
    ChooserRun run({Select, Action, Cancel});
    std::u16string shown;
    std::optional<user::SoftKeyLabels> keys;
    controls::ControlDescription list;
    run.onScreen = [&](HWND chooser) {
        // Captures the first screen only, before a key is pressed; the text drawn for the empty
        // list makes this guard hold afterwards.
        if (!shown.empty())
            return;
        KeepScreenshot("chooser-empty-96");
        shown = Drawn(GetDlgItem(chooser, kListId));
        keys = user::GetSoftKeys(chooser);
        controls::DescribeControl(GetDlgItem(chooser, kListId), list);
    };
    EXPECT_EQ(run.Run(request), HRESULT_FROM_WIN32(ERROR_CANCELLED));
    EXPECT_EQ(request.oidContactID, 0u);
    EXPECT_NE(shown.find(u"There are no contacts with a mobile number."), std::u16string::npos);
    // Stays empty if the chooser was not seen or had no soft keys, and must be checked before it
    // is read.
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->left.label, u"Select");
    EXPECT_FALSE(keys->left.enabled);
    EXPECT_EQ(keys->right.label, u"Cancel");
    EXPECT_TRUE(keys->right.enabled);
    EXPECT_TRUE(list.items.empty());
}

class ChooserShows : public ChooserScreen, public testing::Test {};

// onScreen runs before each of the two steps, so the first capture shows the full list and the
// second the list after "b". Cancel closes the chooser before a third.
TEST_F(ChooserShows, TheNarrowedRowsWithNameAndNumberAndTheTypedText)
{
    CHOOSECONTACT request = TextMessagingRequest();
    ChooserRun run({std::u16string(u"b"), Cancel});
    std::vector<std::pair<std::vector<controls::ControlItem>, std::u16string>> screens;
    run.onScreen = [&](HWND chooser) {
        controls::ControlDescription list;
        controls::DescribeControl(GetDlgItem(chooser, kListId), list);
        screens.emplace_back(list.items, Drawn(GetDlgItem(chooser, kSearchId)) + Drawn(GetDlgItem(chooser, kListId)));
    };
    EXPECT_EQ(run.Run(request), HRESULT_FROM_WIN32(ERROR_CANCELLED));
    ASSERT_EQ(screens.size(), 2u);
    const auto& [all, allDrawn] = screens[0];
    // Five contacts less Carl Ek, who has no mobile number.
    ASSERT_EQ(all.size(), 4u);
    // An item's text joins name and number with a tab, while on the screen the two are drawn as
    // separate texts.
    EXPECT_EQ(all[0].text, u"Anna Berg\t+1 555 0100 106");
    EXPECT_TRUE(all[0].selected);
    EXPECT_EQ(all[3].text, u"Eva Öberg\t+46 70 000 00 04");
    // The prompt stands in the search field while nothing is typed.
    EXPECT_NE(allDrawn.find(u"Type a name|"), std::u16string::npos);
    EXPECT_NE(allDrawn.find(u"Bo Lind|"), std::u16string::npos);
    EXPECT_NE(allDrawn.find(u"+1 555 0100 101|"), std::u16string::npos);
    // "b" starts a word of Anna Berg and of Bo Lind, and stands for Öberg's
    // letters only at a word's start.
    const auto& [narrowed, narrowedDrawn] = screens[1];
    ASSERT_EQ(narrowed.size(), 2u);
    EXPECT_EQ(narrowed[0].text, u"Anna Berg\t+1 555 0100 106");
    EXPECT_EQ(narrowed[1].text, u"Bo Lind\t+1 555 0100 101");
    // Searching backwards from position 0 tests for a prefix. The search field is drawn into the
    // string first, so the prefix is its text.
    EXPECT_EQ(narrowedDrawn.rfind(u"b|", 0), 0u);
    EXPECT_EQ(narrowedDrawn.find(u"Émile Zola"), std::u16string::npos);
}

// A dialog that disabled just the control it was given would leave the rest of the owner's window
// open to input. The test passes a child and watches its top-level parent.
TEST_F(ChooserShows, OverAControlDisablesItsTopLevelWindowForTheRun)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"ChooserTestOwner";
    RegisterClassW(&windowClass);
    const HWND top = CreateWindowExW(0, u"ChooserTestOwner", u"Group", WS_POPUP | WS_VISIBLE, 0, 20, 240, 274,
        nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(top);
    // For a child window the menu argument carries the control id, here 650.
    const HWND control = CreateWindowExW(0, u"ChooserTestOwner", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 200, top,
        reinterpret_cast<HMENU>(650), nullptr, nullptr);
    ASSERT_TRUE(control);

    CHOOSECONTACT request = TextMessagingRequest(control);
    ChooserRun run({Down, Select});
    std::optional<bool> topEnabled;
    run.onScreen = [&](HWND) {
        // Noted once, on the first idle; if the chooser never came up the value stays empty and
        // the assertion below says so.
        if (!topEnabled)
            topEnabled = IsWindowEnabled(top) != FALSE;
    };
    EXPECT_EQ(run.Run(request), S_OK);
    OwnedBstr name(request.bstrContactName);
    OwnedBstr number(request.bstrPropertyValueSelected);
    EXPECT_EQ(request.oidContactID, Oid(u"Bo Lind"));
    ASSERT_TRUE(topEnabled);
    EXPECT_FALSE(*topEnabled);
    // Enabled again after the run, or the program's window would stay dead to input.
    EXPECT_TRUE(IsWindowEnabled(top));
    EXPECT_TRUE(IsWindowEnabled(control));
    // Destroys the child control with it.
    DestroyWindow(top);
}

// Twenty rows are more than the list can show at once, so moving down has to scroll it.
TEST(ChooserScroll, KeepsTheChosenRowInViewOfALongList)
{
    TempDevice device;
    std::map<int, DWORD> oids;
    for (int i = 1; i <= 20; ++i) {
        // Numbers run from 11 to 30 so that all have two digits and sorting by name keeps the
        // order of adding; with 1 to 20, "Contact 10" could sort before "Contact 2".
        const std::string number = std::to_string(i + 10);
        const std::u16string name = u"Contact " + std::u16string(number.begin(), number.end());
        oids[i] = pim::AddContact({0, name, u"+1 555 0100 1" + std::u16string(number.begin(), number.end()), u"", u""});
    }
    // Twelve Downs from row 0 reach row 12, the thirteenth contact, which is i = 13 and named
    // "Contact 23".
    std::vector<Step> steps(12, Step(Down));
    steps.push_back(Step(Action));
    CHOOSECONTACT request = TextMessagingRequest();
    ChooserRun run(steps);
    std::u16string last;
    // Overwritten on each idle, so it ends up holding the screen after the last Down, just before
    // Action closes the chooser.
    run.onScreen = [&](HWND chooser) { last = Drawn(GetDlgItem(chooser, kListId)); };
    ASSERT_EQ(run.Run(request), S_OK);
    OwnedBstr name(request.bstrContactName);
    OwnedBstr number(request.bstrPropertyValueSelected);
    EXPECT_EQ(request.oidContactID, oids[13]);
    EXPECT_NE(last.find(u"Contact 23|"), std::u16string::npos);
    EXPECT_EQ(last.find(u"Contact 11|"), std::u16string::npos);
}

// The chooser's own message loop takes the WM_QUIT and has to post it again with the same exit
// code, or the program's outer loop would never end.
TEST(ChooserQuit, LeavesWithoutAChoiceAndKeepsTheQuitForTheProgramsLoop)
{
    TempDevice device;
    pim::AddContact(kPeople[0]);
    CHOOSECONTACT request = TextMessagingRequest();
    ChooserRun run({});
    // Stands in for the steps: the run has none, so the quit is what closes the chooser.
    run.onScreen = [](HWND) { PostQuitMessage(18); };
    EXPECT_EQ(run.Run(request), HRESULT_FROM_WIN32(ERROR_CANCELLED));
    EXPECT_EQ(request.oidContactID, 0u);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 18u);
}

TEST(ChooserOwner, ThatIsNoWindowIsRefused)
{
    TempDevice device;
    CHOOSECONTACT request = TextMessagingRequest(reinterpret_cast<HWND>(0x7777));
    ChooserRun run({Action});
    EXPECT_EQ(run.Run(request), E_INVALIDARG);
    // The refusal comes before a screen is built, so the Action step is not used.
    EXPECT_FALSE(run.seen);
}

// The screen at both densities, kept as a picture for a person to judge.
class ChooserLooks : public ChooserScreen, public testing::TestWithParam<std::tuple<std::string, int>> {
protected:
    // Sets the screen before the test body opens the chooser, so the dialog is laid out for this
    // density.
    ChooserLooks() { UseScreenOf(std::get<1>(GetParam())); }
};

TEST_P(ChooserLooks, FillTheScreenWithTheHighlightedRow)
{
    const auto& [typed, dpi] = GetParam();
    CHOOSECONTACT request = TextMessagingRequest();
    request.lpstrChoiceText = u"Send the text to:";
    ChooserRun run({Down});
    int highlighted = 0;
    RECT listRect{};
    // A named copy, because the request points into it for the whole run.
    std::u16string typed16(typed.begin(), typed.end());
    request.lpstrIncrementalFilter = typed16.empty() ? nullptr : typed16.c_str();
    int screens = 0;
    run.onScreen = [&](HWND chooser) {
        // The first call comes before the Down and the second after it.
        if (++screens != 2)
            return;
        // After the Down: the second row is the highlighted one.
        KeepScreenshot("chooser-" + (typed.empty() ? std::string("all") : CaseName(typed)) + "-" + std::to_string(dpi));
        highlighted = PixelsNear(GetDlgItem(chooser, kListId), GetSysColor(COLOR_HIGHLIGHT), 8);
        GetWindowRect(GetDlgItem(chooser, kListId), &listRect);
        // The steps are used up by now, so the chooser is closed from here, with the result of a
        // cancel.
        EndDialog(chooser, IDCANCEL);
    };
    EXPECT_EQ(run.Run(request), HRESULT_FROM_WIN32(ERROR_CANCELLED));
    // Whole-number division, exact for the 96 and 192 used here.
    const int scale = dpi / 96;
    // One row of the list's width, about 36 pixels high at 96 DPI.
    EXPECT_GT(highlighted, (listRect.right - listRect.left) * 25 * scale);
    EXPECT_LT(highlighted, (listRect.right - listRect.left) * 50 * scale);
}

// Test names may hold only letters, digits and underscores and must differ, so an empty filter is
// spelled out: AllAt96, Typed_bAt192.
INSTANTIATE_TEST_SUITE_P(Screens, ChooserLooks,
    testing::Combine(testing::Values(std::string(), std::string("b")), testing::Values(96, 192)),
    [](const auto& info) {
        const std::string& typed = std::get<0>(info.param);
        return (typed.empty() ? std::string("All") : "Typed_" + typed) + "At" + std::to_string(std::get<1>(info.param));
    });

}  // namespace
}  // namespace nimbrel::test
