/*
 * Exercises the menu bar, a hidden window that puts the top items of a menu on the two soft keys
 * of its owner. The tests make an owner and a bar, clear the message log, press keys and pump,
 * then read what the owner was sent and what GetSoftKeys reports. They cover stacked bars,
 * commands and pop-ups, greying a key, refused calls and the override of Back. A pop-up runs its
 * own loop inside Pump, so whatever has to happen while it is open is queued with RunWhenIdle
 * beforehand.
 */
#include <thread>

#include "ShellFixture.h"
#include "display/Screen.h"
#include "support/CaseName.h"
#include "user/Keyboard.h"
#include "user/PopupMenuState.h"
#include "user/SoftKeys.h"

namespace nimbrel::test {
namespace {

using MenuBarTest = ShellTest;

// Returns an empty string when the call fails, since the buffer starts zeroed; a name longer than
// 63 characters is cut.
std::u16string ClassOf(HWND hwnd)
{
    WCHAR name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

TEST_F(MenuBarTest, IsAWindowOfItsOwnThatPutsTheMenusTopItemsOnTheSoftKeys)
{
    const HWND owner = MakeOwner();
    const HWND bar = MakeBar(owner, IDM_BAR);
    ASSERT_TRUE(IsWindow(bar));
    EXPECT_EQ(ClassOf(bar), u"menu_worker");
    EXPECT_EQ(GetWindow(bar, GW_OWNER), owner);
    // The bar itself stays hidden and does not take the foreground from its owner; its labels are
    // read through GetSoftKeys instead.
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_EQ(GetForegroundWindow(), owner);
    const auto keys = user::GetSoftKeys(owner);
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->left.label, u"Done");
    EXPECT_EQ(keys->right.label, u"Menu");
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
    EXPECT_EQ(GetMenuItemCount(menu), 2);

    // A second bar for the same window shows instead; when it goes, the
    // first one shows again; when that goes, the keys are empty.
    const HWND second = MakeBar(owner, IDM_OKCANCEL);
    EXPECT_EQ(user::GetSoftKeys(owner)->left.label, u"OK");
    DestroyWindow(second);
    EXPECT_EQ(user::GetSoftKeys(owner)->left.label, u"Done");
    DestroyWindow(bar);
    EXPECT_FALSE(user::GetSoftKeys(owner));

    // A bar goes with its owner.
    const HWND third = MakeBar(owner, IDM_BAR);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(third));
}

TEST_F(MenuBarTest, LeftKeySendsItsCommandAndRightKeyOpensItsPopup)
{
    const HWND owner = MakeOwner();
    MakeBar(owner, IDM_BAR);
    // Making windows logs messages too, so the log is cleared just before the key under test.
    log_.Clear();
    user::PressKey(VK_TSOFT1);
    Pump();
    auto commands = Logged(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(IDM_DONE, 0));
    EXPECT_EQ(commands[0].lParam, 0);
    EXPECT_TRUE(Logged(WM_KEYDOWN).empty()) << "the soft key is the menu bar's";

    std::vector<user::OpenMenu> seen;
    RECT rect{};
    // Queued before the key is pressed, because Pump does not return until the pop-up has closed.
    // The list and the rectangle are taken while it is open, and '2' then picks its second item,
    // items[1], which sends IDM_EDIT.
    RunWhenIdle({[&] {
        seen = user::OpenPopupMenus();
        if (!seen.empty())
            GetWindowRect(seen[0].window, &rect);
        user::PressKey('2');
    }});
    log_.Clear();
    user::PressKey(VK_TSOFT2);
    Pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, owner);
    ASSERT_EQ(seen[0].items.size(), 3u);
    EXPECT_EQ(seen[0].items[1].text, u"Edit");
    // Over the client area, above the right soft key.
    EXPECT_EQ(rect.bottom, display::Layout().client.bottom);
    EXPECT_EQ(rect.right, display::Layout().client.right);

    // The owner hears of the pop-up before the command, which gives it the chance to update the
    // items first.
    const auto order = log_.Of({WM_INITMENUPOPUP, WM_COMMAND});
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].second, UINT(WM_INITMENUPOPUP));
    EXPECT_EQ(order[1].second, UINT(WM_COMMAND));
    EXPECT_EQ(Logged(WM_INITMENUPOPUP)[0].wParam, reinterpret_cast<WPARAM>(seen[0].menu));
    EXPECT_EQ(Logged(WM_COMMAND)[0].wParam, MAKEWPARAM(IDM_EDIT, 0));
}

TEST_F(MenuBarTest, KeysPassWhenTheWindowInFrontHasNoMenuBar)
{
    const HWND withBar = MakeOwner();
    MakeBar(withBar, IDM_BAR);
    // MakeOwner brings each new window to the foreground, so this one without a bar is now in
    // front and gets the keys as plain WM_KEYDOWN messages.
    const HWND plain = MakeOwner();
    log_.Clear();
    user::PressKey(VK_TSOFT1);
    user::PressKey(VK_TBACK);
    Pump();
    EXPECT_TRUE(Logged(WM_COMMAND).empty());
    const auto keys = Logged(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].hwnd, plain);
    EXPECT_EQ(keys[0].wParam, WPARAM(VK_TSOFT1));
}

struct EnableCase {
    std::string name;
    UINT item;
    BOOL byIndex;
    UINT key;        // the key that item is on
    bool fromWorker;  // SHEnableSoftkey works from any thread
};

void PrintTo(const EnableCase& c, std::ostream* out)
{
    *out << c.name;
}

// Compares what a key does before, during and after greying. The answer from Press on the live key
// is the reference, so the same test serves a key with a command and a key with a pop-up.
class EnableSoftkeyTest : public ShellTest, public ::testing::WithParamInterface<EnableCase> {
protected:
    // Presses the key and reports what it did: a command, a pop-up, nothing.
    std::string Press(UINT key)
    {
        bool opened = false;
        // Runs while a pop-up is open, if the key opened one. EndMenu has to close it, or the Pump
        // below would stay in the menu's loop.
        RunWhenIdle({[&] {
            opened = !user::OpenPopupMenus().empty();
            EndMenu();
        }});
        log_.Clear();
        user::PressKey(key);
        Pump();
        if (opened)
            return "popup";
        return Logged(WM_COMMAND).empty() ? "nothing" : "command";
    }
};

TEST_P(EnableSoftkeyTest, AGreyedKeyShowsGreyAndDoesNothing)
{
    const EnableCase& c = GetParam();
    const HWND owner = MakeOwner();
    const HWND bar = MakeBar(owner, IDM_BAR);
    // "command" for the left key of this menu and "popup" for the right one. A key that did
    // nothing from the start would make the check for "nothing" below meaningless.
    const std::string active = Press(c.key);
    ASSERT_NE(active, "nothing");

    auto enable = [&](BOOL on) {
        BOOL result = FALSE;
        // The join makes the worker's result visible before it is returned. This thread handles no
        // messages while it waits, so the call has to complete without the bar's thread
        // dispatching one.
        if (c.fromWorker)
            std::thread([&] { result = SHEnableSoftkey(bar, c.item, c.byIndex, on); }).join();
        else
            result = SHEnableSoftkey(bar, c.item, c.byIndex, on);
        return result;
    };
    auto enabledOnScreen = [&] {
        const auto keys = user::GetSoftKeys(owner);
        // Dereferences without a check, which relies on the bar made above still being there.
        return c.key == VK_TSOFT1 ? keys->left.enabled : keys->right.enabled;
    };
    ASSERT_TRUE(enable(FALSE));
    EXPECT_FALSE(enabledOnScreen());
    EXPECT_EQ(Press(c.key), "nothing");
    ASSERT_TRUE(enable(TRUE));
    EXPECT_TRUE(enabledOnScreen());
    EXPECT_EQ(Press(c.key), active);
}

// Positions count from the left: 0 is the left soft key and 1 the right one.
INSTANTIATE_TEST_SUITE_P(Shell, EnableSoftkeyTest,
    ::testing::Values(EnableCase{"left_by_command", IDM_DONE, FALSE, VK_TSOFT1, false},
        EnableCase{"left_by_index", 0, TRUE, VK_TSOFT1, false},
        EnableCase{"popup_by_index", 1, TRUE, VK_TSOFT2, false},
        EnableCase{"from_a_worker_thread", IDM_DONE, FALSE, VK_TSOFT1, true}),
    NameOfCase());

TEST_F(MenuBarTest, EnableSoftkeyRefusesWhatIsNotAKeyOfTheBar)
{
    const HWND owner = MakeOwner();
    const HWND bar = MakeBar(owner, IDM_BAR);
    EXPECT_FALSE(SHEnableSoftkey(bar, 999, FALSE, FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // The menu has two top items, so position 2 is the first one out of range.
    EXPECT_FALSE(SHEnableSoftkey(bar, 2, TRUE, FALSE));
    EXPECT_FALSE(SHEnableSoftkey(bar, IDM_EDIT, FALSE, FALSE)) << "an item of the pop-up is not a soft key";
    // A valid window that is not a menu bar is refused with the error for a bad handle, not the
    // one for a bad item.
    EXPECT_FALSE(SHEnableSoftkey(owner, IDM_DONE, FALSE, FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    // None of the refused calls may have greyed a key on the way.
    EXPECT_TRUE(user::GetSoftKeys(owner)->left.enabled);
}

TEST_F(MenuBarTest, MissingMenuOrOwnerMakesNoBar)
{
    const HWND owner = MakeOwner();
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = owner;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = IDM_MISSING;
    // Preset to something other than null, so that the null check below proves that the failing
    // call cleared it.
    info.hwndMB = reinterpret_cast<HWND>(1);
    EXPECT_FALSE(SHCreateMenuBar(&info));
    EXPECT_EQ(info.hwndMB, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_FALSE(user::GetSoftKeys(owner));

    info.nToolBarId = IDM_BAR;
    info.hwndParent = reinterpret_cast<HWND>(0x1234);
    EXPECT_FALSE(SHCreateMenuBar(&info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));

    // An empty bar takes the soft keys and shows no labels.
    info.hwndParent = owner;
    info.dwFlags = SHCMBF_EMPTYBAR;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    const auto keys = user::GetSoftKeys(owner);
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->left.label, u"");
    log_.Clear();
    user::PressKey(VK_TSOFT1);
    Pump();
    // With an empty bar the press is swallowed: it becomes neither a command nor a key message to
    // the owner.
    EXPECT_TRUE(Logged(WM_COMMAND).empty());
    EXPECT_TRUE(Logged(WM_KEYDOWN).empty());
}

TEST_F(MenuBarTest, OverriddenBackKeyReachesTheOwnerAsAHotKey)
{
    const HWND owner = MakeOwner();
    const HWND field = CreateWindowExW(0, u"BackField", u"ab", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, owner, nullptr,
        nullptr, nullptr);
    SetFocus(field);
    const HWND bar = MakeBar(owner, IDM_BAR);
    OverrideBack(bar);
    log_.Clear();
    user::PressKey(VK_TBACK);
    Pump();
    const auto hotKeys = Logged(WM_HOTKEY);
    // One press of the key gives two hot keys, the press and then the release marked with
    // MOD_KEYUP, both under the same id in wParam.
    ASSERT_EQ(hotKeys.size(), 2u);
    EXPECT_EQ(hotKeys[0].hwnd, owner);
    EXPECT_EQ(hotKeys[0].lParam, MAKELPARAM(0, VK_TBACK));
    EXPECT_EQ(hotKeys[1].lParam, MAKELPARAM(MOD_KEYUP, VK_TBACK));
    EXPECT_EQ(hotKeys[0].wParam, hotKeys[1].wParam);
    EXPECT_EQ(FieldRecord().deleted, 0) << "the owner decides what Back does";

    // Without the override, Back in a field deletes there; a normal window
    // has no Back action of its own, so an empty field leaves it be.
    EXPECT_TRUE(SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_TBACK, MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, 0)));
    log_.Clear();
    // Starting from "ab", the first two presses delete and the third finds the field empty, so the
    // count stops at 2.
    for (int i = 0; i < 3; ++i)
        user::PressKey(VK_TBACK);
    Pump();
    EXPECT_TRUE(Logged(WM_HOTKEY).empty());
    EXPECT_EQ(FieldRecord().deleted, 2);
    EXPECT_EQ(FieldRecord().text, u"");
    EXPECT_TRUE(IsWindow(owner));
    EXPECT_TRUE(Logged(WM_COMMAND).empty());
}

}  // namespace
}  // namespace nimbrel::test
