/*
 * These tests build, load, query and run popup menus and accelerator tables. TrackPopupMenuEx
 * blocks while a menu is open, so the input comes from the idle hook: it looks at the open menus,
 * notes what it sees and then presses a key or taps the screen. PressWhenMenuIsOpen wraps this for
 * keys, filling seen_ and drawn_, which the tests read after the menu has closed. The owner logs
 * its messages, and Commands picks the WM_COMMAND entries from that log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "windows.h"

#include "ScriptedWindow.h"
#include "display/Input.h"
#include "UserTestIds.h"
#include "support/TempDevice.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"
#include "user/PopupMenuState.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

class MenuTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The hook captures the fixture or locals of the test, so it is removed before anything
        // else is taken down.
        user::test::SetIdleHook(nullptr);
        DestroyThreadWindows();
    }

    HWND MakeOwner()
    {
        WindowScript& script = Script(true, nullptr);
        return CreateScripted(&script, WS_POPUP | WS_VISIBLE);
    }

    // Presses the keys one by one, each when the thread is idle with a menu open.
    void PressWhenMenuIsOpen(std::vector<UINT> keys)
    {
        // Starts a new sequence from its first key. The records in seen_ and drawn_ are kept, so a
        // test that runs two sequences has to clear what it wants to count afresh.
        keys_ = std::move(keys);
        next_ = 0;
        user::test::SetIdleHook([this] {
            const auto open = user::OpenPopupMenus();
            // Nothing happens while no menu is open or when the keys are used up. A menu that is
            // still open after the last key would stay open, so each sequence has to end with one
            // that closes it.
            if (open.empty() || next_ >= keys_.size())
                return;
            // The state is recorded before the key is pressed: seen_[0] is the menu as it opened,
            // and seen_[i] is what i keys have led to.
            seen_.push_back(open);
            // The last entry is the menu opened most recently, so a sub-menu is read in place of
            // the menu beneath it.
            for (const auto& text : user::DrawnTexts(open.back().window))
                drawn_.push_back(text.text);
            user::PressKey(keys_[next_++]);
        });
    }

    // Dispatches what is queued without translating it, so keys taken here produce no WM_CHAR.
    static void Pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }

    std::vector<WPARAM> Commands() const
    {
        std::vector<WPARAM> commands;
        for (const auto& entry : log_.Entries()) {
            // The whole wParam is kept. Its high word tells an accelerator, 1, from a menu choice,
            // 0.
            if (entry.message == WM_COMMAND)
                commands.push_back(entry.wParam);
        }
        return commands;
    }

    TempDevice device_;
    MessageLog log_;
    ScriptStore Script{&log_};
    std::vector<UINT> keys_;
    std::size_t next_ = 0;
    std::vector<std::vector<user::OpenMenu>> seen_;
    std::vector<std::u16string> drawn_;
};

TEST_F(MenuTest, ItemsAreAddedQueriedAndChanged)
{
    const HMENU popup = CreatePopupMenu();
    const HMENU more = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(popup, MF_STRING, 501, u"New"));
    ASSERT_TRUE(AppendMenuW(popup, MF_STRING | MF_GRAYED, 502, u"Edit"));
    ASSERT_TRUE(AppendMenuW(popup, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(more, MF_STRING, 504, u"Exit"));
    ASSERT_TRUE(AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"More"));
    // Placed by id, so Delete lands in front of Edit. With First put at position 0 the order
    // becomes First, New, Delete, Edit, separator, More.
    ASSERT_TRUE(InsertMenuW(popup, 502, MF_BYCOMMAND | MF_CHECKED, 503, u"Delete"));  // before Edit
    ASSERT_TRUE(InsertMenuW(popup, 0, MF_BYPOSITION, 500, u"First"));
    EXPECT_FALSE(AppendMenuW(more, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"Loop"));  // no cycles

    EXPECT_EQ(GetMenuItemCount(popup), 6);
    // A separator has the id 0, and an item that opens a sub-menu reports -1 because it has no
    // command of its own.
    const std::vector<UINT> ids{500, 501, 503, 502, 0, static_cast<UINT>(-1)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetMenuItemID(popup, i), ids[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(GetSubMenu(popup, 5), more);
    EXPECT_EQ(GetSubMenu(popup, 0), nullptr);

    // The return value is the state before the call. Edit was added greyed, so enabling it returns
    // MF_GRAYED, and greying it again returns MF_ENABLED.
    EXPECT_EQ(EnableMenuItem(popup, 502, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(popup, 502, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(popup, 504, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);  // found in the sub-menu
    EXPECT_EQ(EnableMenuItem(popup, 999, MF_BYCOMMAND | MF_GRAYED), -1);
    // Position 9 lies beyond the six items and fails with -1, as an unknown id does.
    EXPECT_EQ(EnableMenuItem(popup, 9, MF_BYPOSITION | MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(popup, 503, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(popup, 999, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    // The group is positions 0 to 2 and the mark goes to position 1, which is New with id 501.
    // First, at position 0, is left without one.
    ASSERT_TRUE(CheckMenuRadioItem(popup, 0, 2, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuState(popup, 501, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(popup, 500, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(popup, 502, MF_BYCOMMAND), UINT(MF_GRAYED));
    // For a sub-menu the high byte holds its number of items and the low byte its flags. More has
    // one item, Exit, hence 1 << 8.
    EXPECT_EQ(GetMenuState(popup, 5, MF_BYPOSITION), UINT(1 << 8 | MF_POPUP));
    EXPECT_EQ(GetMenuState(popup, 999, MF_BYCOMMAND), UINT(-1));
    WCHAR text[8];
    // The returned length leaves out the terminator: Delete has 6 characters and takes 7 of the 8
    // places.
    EXPECT_EQ(GetMenuStringW(popup, 503, text, 8, MF_BYCOMMAND), 6);
    EXPECT_EQ(std::u16string(text), u"Delete");

    ASSERT_TRUE(DeleteMenu(popup, 5, MF_BYPOSITION));  // takes the sub-menu along
    // The count of -1 shows that the sub-menu's handle is dead, not merely detached from its
    // parent.
    EXPECT_EQ(GetMenuItemCount(more), -1);
    EXPECT_TRUE(DestroyMenu(popup));
    EXPECT_FALSE(DestroyMenu(popup));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    EXPECT_FALSE(AppendMenuW(popup, MF_STRING, 1, u"x"));
    EXPECT_EQ(GetMenuItemCount(reinterpret_cast<HMENU>(0x1234)), -1);
}

TEST_F(MenuTest, MenuResourcesLoadWithTheirPopups)
{
    // The bar has a plain command at position 0 and a popup at position 1, the one that the later
    // tests open.
    const HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDM_BAR));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemID(bar, 0), UINT(IDM_DONE));
    const HMENU popup = GetSubMenu(bar, 1);
    ASSERT_NE(popup, nullptr);
    const auto items = user::MenuItems(popup);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].text, u"New");
    EXPECT_FALSE(items[1].enabled);
    EXPECT_TRUE(items[2].separator);
    EXPECT_TRUE(items[3].checked);
    EXPECT_NE(items[4].popup, nullptr);
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(12345)), nullptr);
    // Destroys the popup along with the bar, so the popup is not destroyed separately.
    EXPECT_TRUE(DestroyMenu(bar));
}

TEST_F(MenuTest, PopupRunsOnTheKeypadAfterWmInitMenuPopup)
{
    const HWND owner = MakeOwner();
    const HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDM_BAR));
    const HMENU popup = GetSubMenu(bar, 1);
    // New is selected first; Down to Edit (greyed: Action does nothing),
    // Down past the separator to Delete, Action chooses it.
    PressWhenMenuIsOpen({VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN, 0, 290, owner, nullptr));
    // The chosen command is posted, not sent, and would be missing from the log without this.
    Pump();
    EXPECT_EQ(log_.Of({WM_INITMENUPOPUP, WM_COMMAND}),
        (std::vector<std::pair<HWND, UINT>>{{owner, WM_INITMENUPOPUP}, {owner, WM_COMMAND}}));
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{IDM_DELETE}));
    ASSERT_EQ(seen_.size(), 4u);
    EXPECT_EQ(seen_[0].front().selected, 0);
    EXPECT_EQ(seen_[1].front().selected, 1);
    // The separator has index 2, so one Down goes from 1 to 3. That a fourth snapshot exists also
    // shows that Action on the greyed Edit left the menu open.
    EXPECT_EQ(seen_[3].front().selected, 3);
    EXPECT_EQ(seen_[0].front().owner, owner);
    // The open menu was drawn with its items.
    EXPECT_NE(std::find(drawn_.begin(), drawn_.end(), u"New"), drawn_.end());
    EXPECT_NE(std::find(drawn_.begin(), drawn_.end(), u"Delete"), drawn_.end());
    EXPECT_TRUE(user::OpenPopupMenus().empty());
    DestroyMenu(bar);
}

TEST_F(MenuTest, DigitsSubMenusBackAndReturnCommand)
{
    const HWND owner = MakeOwner();
    const HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDM_BAR));
    const HMENU popup = GetSubMenu(bar, 1);
    // 4 opens More (separators are not numbered), Back closes it, Back
    // closes the menu: nothing chosen.
    PressWhenMenuIsOpen({'4', VK_ESCAPE, VK_ESCAPE});
    EXPECT_EQ(TrackPopupMenuEx(popup, TPM_RETURNCMD, 0, 100, owner, nullptr), 0);
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[1].size(), 2u);  // More was open over the menu
    EXPECT_EQ(seen_[1].back().items.front().text, u"Exit");
    // The owner is told once for the menu and once more when the sub-menu opens.
    EXPECT_EQ(log_.Of({WM_INITMENUPOPUP}).size(), 2u);

    // 4 then Action on Exit: with TPM_RETURNCMD the id is the result and no
    // command is posted.
    seen_.clear();
    PressWhenMenuIsOpen({'4', VK_RETURN});
    EXPECT_EQ(TrackPopupMenuEx(popup, TPM_RETURNCMD, 0, 100, owner, nullptr), IDM_EXIT);
    // Lets a posted command arrive, if there were one, so the empty list below really means that
    // none was sent.
    Pump();
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(TrackPopupMenuEx(reinterpret_cast<HMENU>(0x99), 0, 0, 0, owner, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    DestroyMenu(bar);
}

// Taps on the screen, where the open menu drew an item's text or anywhere.
TEST_F(MenuTest, TapsChooseAnItemAndATapOutsideClosesTheMenu)
{
    const HWND owner = MakeOwner();
    const HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDM_BAR));
    const HMENU popup = GetSubMenu(bar, 1);
    // The greyed Edit is touched and lifted (nothing), then Delete.
    const std::vector<std::u16string> targets{u"Edit", u"Delete"};
    std::size_t next = 0;
    std::vector<int> selected;
    // Delivers a touch event at a point in screen coordinates, below the level of window messages.
    auto tap = [](POINT point, display::InputEvent::Kind kind) {
        display::InputEvent event;
        event.kind = kind;
        event.point = point;
        display::DeliverInput(event);
    };
    user::test::SetIdleHook([&] {
        const auto open = user::OpenPopupMenus();
        // One pass more than there are targets is let through. It records the selection after the
        // last tap if the menu is still open then, and later passes do nothing.
        if (open.empty() || next > targets.size())
            return;
        selected.push_back(open.back().selected);
        if (next == targets.size()) {
            ++next;
            return;
        }
        for (const auto& text : user::DrawnTexts(open.back().window)) {
            if (text.text != targets[next])
                continue;
            // The middle of the drawn text is sure to hit the item. The rectangle is in the menu
            // window's client coordinates and has to be converted to screen coordinates for the
            // tap.
            POINT point{(text.rect.left + text.rect.right) / 2, (text.rect.top + text.rect.bottom) / 2};
            ClientToScreen(open.back().window, &point);
            tap(point, display::InputEvent::Kind::TapDown);
            tap(point, display::InputEvent::Kind::TapUp);
            break;
        }
        // Moves on even when the text was not found, so the hook does not look for the same target
        // on every pass.
        ++next;
    });
    EXPECT_EQ(TrackPopupMenuEx(popup, TPM_RETURNCMD, 0, 290, owner, nullptr), IDM_DELETE);
    // Two entries are certain, one before each tap. Whether a third follows depends on the menu
    // still being open at the next idle pass.
    ASSERT_GE(selected.size(), 2u);
    EXPECT_EQ(selected[0], 0);  // New, before any tap
    EXPECT_EQ(selected[1], 1);  // Edit touched: selected, yet not chosen

    // A touch outside the menu closes it with nothing chosen; the window
    // under it does not get the touch.
    user::test::SetIdleHook([&] {
        if (user::OpenPopupMenus().empty())
            return;
        tap(POINT{5, 30}, display::InputEvent::Kind::TapDown);
        tap(POINT{5, 30}, display::InputEvent::Kind::TapUp);
    });
    log_.Clear();
    // Aligning the menu's right edge at 240 keeps it away from the left side of the screen, where
    // the tap at x = 5 falls.
    EXPECT_EQ(TrackPopupMenuEx(popup, TPM_RETURNCMD | TPM_RIGHTALIGN, 240, 290, owner, nullptr), 0);
    Pump();
    EXPECT_TRUE(log_.Of({WM_LBUTTONDOWN}).empty());
    DestroyMenu(bar);
}

TEST_F(MenuTest, AcceleratorsSendTheirCommands)
{
    const HWND window = MakeOwner();
    const HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(IDA_KEYS));
    ASSERT_NE(table, nullptr);
    // The messages are filled in by hand and passed straight to TranslateAcceleratorW; they never
    // go through the queue.
    MSG f5{window, WM_KEYDOWN, VK_F5, 1, 0, {}};
    EXPECT_EQ(TranslateAcceleratorW(window, table, &f5), 1);
    MSG n{window, WM_KEYDOWN, 'N', 1, 0, {}};
    EXPECT_EQ(TranslateAcceleratorW(window, table, &n), 0);  // needs Control
    MSG x{window, WM_CHAR, 'x', 1, 0, {}};
    // A character entry matches WM_CHAR, while entries for virtual keys match key-down messages.
    // The release of F5 further down matches nothing.
    EXPECT_EQ(TranslateAcceleratorW(window, table, &x), 1);
    MSG up{window, WM_KEYUP, VK_F5, 1, 0, {}};
    EXPECT_EQ(TranslateAcceleratorW(window, table, &up), 0);

    // Control held (taken from the queue, as GetKeyState sees keys).
    ASSERT_TRUE(user::InjectKey(VK_CONTROL, true));
    // The key state changes when the message is taken, so without this Control would still count
    // as released and N would fail as before.
    Pump();
    EXPECT_EQ(TranslateAcceleratorW(window, table, &n), 1);
    ASSERT_TRUE(user::InjectKey(VK_CONTROL, false));
    Pump();
    // The order follows the successful calls: F5, then x, then N with Control. The attempts that
    // returned 0 left no command.
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{MAKEWPARAM(IDM_EDIT, 1), MAKEWPARAM(IDM_EXIT, 1),
                              MAKEWPARAM(IDM_NEW, 1)}));

    EnableWindow(window, FALSE);
    // The same message was translated before; with the window disabled it is not, and no command
    // is sent.
    EXPECT_EQ(TranslateAcceleratorW(window, table, &f5), 0);
    EnableWindow(window, TRUE);

    ACCEL entries[] = {{FVIRTKEY, VK_F6, 77}};
    const HACCEL made = CreateAcceleratorTableW(entries, 1);
    MSG f6{window, WM_KEYDOWN, VK_F6, 1, 0, {}};
    EXPECT_EQ(TranslateAcceleratorW(window, made, &f6), 1);
    EXPECT_TRUE(DestroyAcceleratorTable(made));
    // The handle is dead after the first call, so a second destroy fails, and so does translating
    // with it.
    EXPECT_FALSE(DestroyAcceleratorTable(made));
    EXPECT_EQ(TranslateAcceleratorW(window, made, &f6), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ACCEL_HANDLE));
    EXPECT_EQ(TranslateAcceleratorW(reinterpret_cast<HWND>(0x1234), table, &f6), 0);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

}  // namespace
}  // namespace nimbrel::test
