/*
 * Exercises the window functions from creation to destruction: message order, classes, procedures
 * and user data, relations, coordinates, stacking, activation, dialog item numbers and bad
 * handles. The tests build scripted windows whose procedure writes to a shared log, then compare
 * return values, window state and logged messages with what is expected. Where only later messages
 * count, the log is cleared first to drop the creation traffic. A parameterized test at the end
 * runs one table of calls against handles that name no live window.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>

#include "windows.h"

#include "ScriptedWindow.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "user/Frame.h"
#include "user/WindowEnumeration.h"

namespace nimbrel::test {
namespace {

class WindowTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed. Windows still send messages while they go, and their
    // procedure follows the script pointer and writes to the log, so both must still exist.
    void TearDown() override { DestroyThreadWindows(); }

    TempDevice device_;
    MessageLog log_;
    ScriptStore Script{&log_};
};

using Entry = std::pair<HWND, UINT>;

TEST_F(WindowTest, CreationAndDestructionSendTheirMessagesInOrder)
{
    // Two scripts share one log, so the messages of parent and child form a single sequence.
    WindowScript& parentScript = Script(true, nullptr);
    WindowScript& childScript = Script(true, nullptr);
    const HWND parent = CreateScripted(&parentScript, WS_POPUP | WS_VISIBLE);
    ASSERT_NE(parent, nullptr);
    const HWND child = CreateScripted(&childScript, WS_CHILD | WS_VISIBLE, parent, 7, RECT{0, 0, 50, 20});
    ASSERT_NE(child, nullptr);
    const std::vector<UINT> lifecycle{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE,
        WM_SETFOCUS, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY};
    // Both windows are created visible, but only the top-level one is activated and given the
    // focus; the child stops at WM_SHOWWINDOW.
    EXPECT_EQ(log_.Of(lifecycle), (std::vector<Entry>{{parent, WM_NCCREATE}, {parent, WM_CREATE}, {parent, WM_SIZE},
                                      {parent, WM_MOVE}, {parent, WM_SHOWWINDOW}, {parent, WM_ACTIVATE},
                                      {parent, WM_SETFOCUS}, {child, WM_NCCREATE}, {child, WM_CREATE},
                                      {child, WM_SIZE}, {child, WM_MOVE}, {child, WM_SHOWWINDOW}}));
    // SetFocus returns the window that had the focus before. With the focus on the child, the
    // destruction below has to take it from there, which is why WM_KILLFOCUS is expected at the
    // child.
    ASSERT_EQ(SetFocus(child), parent);
    log_.Clear();

    ASSERT_TRUE(DestroyWindow(parent));
    // Deactivated first; WM_DESTROY from the top while the children exist,
    // WM_NCDESTROY from the bottom.
    EXPECT_EQ(log_.Of(lifecycle), (std::vector<Entry>{{parent, WM_ACTIVATE}, {child, WM_KILLFOCUS},
                                      {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY},
                                      {parent, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, CreationFailsWhenCreateOrNcCreateRefuses)
{
    for (UINT refused : {WM_NCCREATE, WM_CREATE}) {
        log_.Clear();
        WindowScript& script = Script(true, [refused](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                if (message != refused)
                                    return std::nullopt;
                                // The two messages refuse in different ways: WM_NCCREATE with
                                // FALSE, WM_CREATE with -1. A 0 from WM_CREATE would let the
                                // creation go on.
                                return refused == WM_CREATE ? -1 : FALSE;
                            });
        EXPECT_EQ(CreateScripted(&script), nullptr) << refused;
        // The failed creation returns no handle, so the one the window had for a while is taken
        // from the log.
        const auto messages = log_.Of({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY});
        ASSERT_FALSE(messages.empty());
        EXPECT_FALSE(IsWindow(messages.front().first));
        // WM_NCDESTROY is the last of the four in both cases, so a procedure can release there
        // what it set up in WM_NCCREATE.
        EXPECT_EQ(messages.back().second, UINT(WM_NCDESTROY)) << refused;
    }
}

TEST_F(WindowTest, CreateStructCarriesTheParameterAndDefaultsFillTheScreenClientArea)
{
    void* received = nullptr;
    // Captures by reference, as the handler runs inside CreateWindowExW and has to store the
    // pointer in the local above.
    WindowScript& script = Script(false, [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
                            if (message == WM_CREATE)
                                received = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
                            return std::nullopt;
                        });
    // All four measures are defaulted, which for this top-level window means the client area of
    // the screen's frame. Without WS_VISIBLE it stays hidden.
    const HWND window = CreateWindowExW(WS_EX_ABOVESTARTUP, ScriptedClass(), u"Main", WS_CAPTION, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, &script);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(received, &script);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_TRUE(EqualRect(&rect, &static_cast<const RECT&>(user::FrameClientArea())));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_ABOVESTARTUP, LONG(WS_EX_ABOVESTARTUP));

    // A child made with CW_USEDEFAULT is laid out by its parent later.
    const HWND child = CreateWindowExW(0, ScriptedClass(), nullptr, WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, window, reinterpret_cast<HMENU>(650), nullptr, nullptr);
    // This child is created without a parameter, so its script pointer is null and the default
    // procedure handles its messages.
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(GetClientRect(child, &rect));
    EXPECT_TRUE(IsRectEmpty(&rect));
    // For a child window the menu argument of the creation carries the control id.
    EXPECT_EQ(GetDlgCtrlID(child), 650);
    EXPECT_EQ(GetDlgItem(window, 650), child);
    EXPECT_EQ(GetParent(child), window);
    WCHAR name[32];
    // The returned length leaves out the terminating null: "ScriptedWindow" has 14 characters.
    EXPECT_EQ(GetClassNameW(child, name, 32), 14);
    EXPECT_EQ(std::u16string(name), u"ScriptedWindow");
}

TEST_F(WindowTest, UnknownClassAndChildWithoutParentAreRefused)
{
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
    // The class is known here, so the refusal comes from WS_CHILD without a parent, and the error
    // code differs from the one above.
    EXPECT_EQ(CreateWindowExW(0, ScriptedClass(), nullptr, WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TLW_WITH_WSCHILD));
}

TEST_F(WindowTest, ClassesRegisterOnceAndUnregisterOnlyWithoutWindows)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"OnceClass";
    // A class background may be a system colour index plus one instead of a brush handle; the
    // added one keeps index 0 distinct from no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(5 + 1));
    const ATOM atom = RegisterClassW(&windowClass);
    ASSERT_NE(atom, 0);
    // Differs from the registered name in case only, and still counts as the same class.
    windowClass.lpszClassName = u"onceclass";
    EXPECT_EQ(RegisterClassW(&windowClass), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_ALREADY_EXISTS));

    // The atom returned by the registration stands in for the class name.
    const HWND window = CreateWindowExW(0, MAKEINTATOM(atom), nullptr, WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
        nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Refused while a window of the class exists. The same call succeeds once the window is
    // destroyed, and fails again after that because the class is gone.
    EXPECT_FALSE(UnregisterClassW(u"OnceClass", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_HAS_WINDOWS));
    WNDCLASSW info{};
    ASSERT_TRUE(GetClassInfoW(nullptr, u"ONCECLASS", &info));
    // Only the name in windowClass has changed since the registration, so its brush value still
    // serves as the expected one.
    EXPECT_EQ(info.hbrBackground, windowClass.hbrBackground);
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassW(u"OnceClass", nullptr));
    EXPECT_FALSE(UnregisterClassW(u"OnceClass", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_DOES_NOT_EXIST));
}

// Sub-classing: the new procedure sees the messages first and hands the
// rest to the old one.
WNDPROC previousProc = nullptr;

LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unlike the true length, 8 for "scripted", so the result shows which procedure answered.
    if (message == WM_GETTEXTLENGTH)
        return 99;
    return CallWindowProcW(previousProc, hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, UserDataHoldsAPointerAndWindowProcSubclasses)
{
    WindowScript& script = Script(true, nullptr);
    const HWND window = CreateScripted(&script, WS_POPUP);
    ASSERT_NE(window, nullptr);
    // The scripted class keeps its script pointer in the user data.
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&script));

    // Setting the procedure returns the one it replaces, which Subclass needs for passing messages
    // on.
    previousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    ASSERT_NE(previousProc, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Subclass));
    EXPECT_EQ(GetWindowTextLengthW(window), 99);
    log_.Clear();
    // The text travels through Subclass and CallWindowProcW to the scripted procedure, which logs
    // it, and on to the default procedure, which stores it.
    EXPECT_TRUE(SetWindowTextW(window, u"through"));
    EXPECT_EQ(log_.Of({WM_SETTEXT}).size(), 1u);  // reached the old procedure
    WCHAR text[16];
    // Reading the text back gives the real 7 characters of "through": Subclass overrides the
    // length query only.
    EXPECT_EQ(GetWindowTextW(window, text, 16), 7);

    // A pointer does not fit the 32-bit functions: refused, not truncated.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongW(window, GWL_WNDPROC), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
    // The refused write must leave the procedure alone, which the next check confirms.
    EXPECT_EQ(SetWindowLongW(window, GWL_WNDPROC, 1), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Subclass));

    // Window extra bytes, bounded by the class's count.
    EXPECT_EQ(SetWindowLongPtrW(window, 8, 0x1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, 8), 0x1234);
    // The class has 16 extra bytes. An 8-byte value at offset 8 ends exactly at 16, while one at
    // offset 9 would end at 17 and is refused.
    EXPECT_EQ(GetWindowLongPtrW(window, 9), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
}

TEST_F(WindowTest, TextsGoThroughTheWindowProcedure)
{
    WindowScript& script = Script(false, nullptr);
    const HWND window = CreateScripted(&script, WS_POPUP);
    ASSERT_TRUE(SetWindowTextW(window, u"Nimbrel"));
    // Room for three characters and the terminating null, so "Nimbrel" is cut to "Nim" and the
    // call returns 3.
    WCHAR text[4];
    EXPECT_EQ(GetWindowTextW(window, text, 4), 3);
    EXPECT_EQ(std::u16string(text), u"Nim");
    EXPECT_EQ(GetWindowTextLengthW(window), 7);
    // A null text is accepted and empties the title.
    ASSERT_TRUE(SetWindowTextW(window, nullptr));
    EXPECT_EQ(GetWindowTextLengthW(window), 0);
}

// As on the device, the title comes with the creation itself, not from
// DefWindowProcW's WM_NCCREATE: a procedure that has nothing bound yet and
// answers WM_NCCREATE on its own still gets it.
TEST_F(WindowTest, TitleIsSetWithoutTheDefaultNcCreate)
{
    WindowScript& script = Script(false, [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_NCCREATE)
            return std::nullopt;
        // Answering here keeps WM_NCCREATE from DefWindowProcW, while TRUE still lets the creation
        // continue.
        return TRUE;
    });
    const HWND window = CreateScripted(&script, WS_POPUP);
    ASSERT_NE(window, nullptr);
    // The 8 characters of "scripted", the title that CreateScripted passes.
    EXPECT_EQ(GetWindowTextLengthW(window), 8);
    EXPECT_EQ(FindWindowW(ScriptedClass(), u"scripted"), window);
}

TEST_F(WindowTest, RelationsFollowTheOrderOfCreation)
{
    WindowScript& script = Script(false, nullptr);
    const HWND owner = CreateScripted(&script, WS_POPUP);
    const HWND first = CreateScripted(&script, WS_CHILD, owner, 1);
    const HWND second = CreateScripted(&script, WS_CHILD, owner, 2);
    const HWND grandChild = CreateScripted(&script, WS_CHILD, second, 3);
    const HWND owned = CreateScripted(&script, WS_POPUP, owner);
    // The children keep their order of creation: GW_CHILD gives the first one made, and the
    // sibling chain runs from first to second and ends there.
    EXPECT_EQ(GetWindow(owner, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    // GetParent answers with the owner for an owned popup, so it alone does not tell a child from
    // an owned window. GW_OWNER does: it is null for the child below.
    EXPECT_EQ(GetParent(owned), owner);
    EXPECT_EQ(GetWindow(first, GW_OWNER), nullptr);
    // IsChild follows the whole chain of parents, here from grandChild over second to owner.
    EXPECT_TRUE(IsChild(owner, grandChild));
    EXPECT_FALSE(IsChild(first, grandChild));
    EXPECT_EQ(GetAncestor(grandChild, GA_ROOT), owner);
    EXPECT_EQ(GetDlgItem(owner, 3), nullptr);  // direct children only
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CONTROL_ID_NOT_FOUND));

    // Destroying the owner takes the owned window with it.
    ASSERT_TRUE(DestroyWindow(owner));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_FALSE(IsWindow(grandChild));
}

TEST_F(WindowTest, PositionsConvertBetweenClientAndScreen)
{
    WindowScript& script = Script(true, nullptr);
    const HWND parent = CreateScripted(&script, WS_POPUP, nullptr, 0, RECT{10, 40, 210, 240});
    const HWND child = CreateScripted(&script, WS_CHILD, parent, 5, RECT{5, 6, 55, 26});
    POINT point{1, 2};
    // Adds the child's place and then the parent's: (1, 2) + (5, 6) + (10, 40) = (16, 48).
    ASSERT_TRUE(ClientToScreen(child, &point));
    EXPECT_EQ(point.x, 16);
    EXPECT_EQ(point.y, 48);
    // Starts from the screen point just computed: (16, 48) - (10, 40) = (6, 8).
    ASSERT_TRUE(ScreenToClient(parent, &point));
    EXPECT_EQ(point.x, 6);
    EXPECT_EQ(point.y, 8);
    POINT points[2] = {{0, 0}, {3, 3}};
    // Returns the shift it applied, x in the low word and y in the high word. The points are
    // changed in place, so (3, 3) becomes (8, 9).
    EXPECT_EQ(MapWindowPoints(child, parent, points, 2), MAKELONG(5, 6));
    EXPECT_EQ(points[1].x, 8);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(child, &rect));
    // The window rectangle is in screen coordinates: left is 10 + 5, bottom is 40 + 26.
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.bottom, 66);

    // WM_SIZE only when the size changes, WM_MOVE only when the place does.
    log_.Clear();
    // SWP_NOSIZE makes the zero width and height irrelevant. The child only moves, from (5, 6) to
    // (9, 9).
    ASSERT_TRUE(SetWindowPos(child, nullptr, 9, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    // The same place with a new size, 80 by 30 instead of 50 by 20, so this call adds only the
    // WM_SIZE.
    ASSERT_TRUE(MoveWindow(child, 9, 9, 80, 30, TRUE));
    EXPECT_EQ(log_.Of({WM_MOVE, WM_SIZE}), (std::vector<Entry>{{child, WM_MOVE}, {child, WM_SIZE}}));
    const auto sizes = log_.Entries();
    const auto size = std::find_if(sizes.begin(), sizes.end(), [](const auto& e) { return e.message == WM_SIZE; });
    // WM_SIZE carries the new client width in the low word and the height in the high word.
    EXPECT_EQ(size->lParam, MAKELPARAM(80, 30));
}

TEST_F(WindowTest, ShowingHidingEnablingAndStacking)
{
    WindowScript& script = Script(true, nullptr);
    const HWND parent = CreateScripted(&script, WS_POPUP);
    const HWND child = CreateScripted(&script, WS_CHILD | WS_VISIBLE, parent, 1);
    EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
    // ShowWindow reports whether the window was visible before, not whether the call worked: FALSE
    // here, TRUE when it is hidden again below.
    EXPECT_FALSE(ShowWindow(parent, SW_SHOWNORMAL));
    // The child had WS_VISIBLE all along; showing the parent was all it lacked.
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(GetActiveWindow(), parent);
    EXPECT_EQ(GetForegroundWindow(), parent);
    EXPECT_TRUE(ShowWindow(parent, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(parent));
    EXPECT_EQ(GetActiveWindow(), nullptr);

    log_.Clear();
    // EnableWindow returns whether the window was disabled before the call. The three calls go
    // from enabled to disabled, stay disabled, and go back to enabled, so WM_ENABLE is sent for
    // two of them.
    EXPECT_FALSE(EnableWindow(parent, FALSE));
    EXPECT_TRUE(EnableWindow(parent, FALSE));
    EXPECT_FALSE(IsWindowEnabled(parent));
    EXPECT_TRUE(EnableWindow(parent, TRUE));
    EXPECT_EQ(log_.Of({WM_ENABLE}).size(), 2u);

    const HWND other = CreateScripted(&script, WS_POPUP | WS_VISIBLE);
    // SWP_NOACTIVATE lets the parent, still hidden from above, rise to the top of the stack while
    // the activation stays with the other window.
    ASSERT_TRUE(SetWindowPos(parent, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(GetWindowLongW(parent, GWL_EXSTYLE) & WS_EX_TOPMOST, LONG(WS_EX_TOPMOST));
    EXPECT_EQ(GetWindow(other, GW_HWNDFIRST), parent);
    EXPECT_EQ(GetActiveWindow(), other);
    // A new window stays below the topmost one.
    const HWND third = CreateScripted(&script, WS_POPUP | WS_VISIBLE);
    // The new window goes on top of the ordinary ones, directly behind the topmost parent.
    EXPECT_EQ(GetWindow(third, GW_HWNDPREV), parent);
}

TEST_F(WindowTest, ActivationAndFocusMessagesNameTheOtherWindow)
{
    WindowScript& script = Script(true, nullptr);
    const HWND first = CreateScripted(&script, WS_POPUP | WS_VISIBLE);
    const HWND field = CreateScripted(&script, WS_CHILD | WS_VISIBLE, first, 1);
    // The focus starts on a child, so the messages below can show that WM_KILLFOCUS goes to the
    // focus window and WM_ACTIVATE to its top-level window.
    ASSERT_EQ(SetFocus(field), first);
    // Created hidden, so it takes no activation until ShowWindow below, after the log is cleared.
    const HWND second = CreateScripted(&script, WS_POPUP, first);
    log_.Clear();
    ShowWindow(second, SW_SHOW);
    const auto entries = log_.Entries();
    std::vector<LoggedMessage> activations;
    for (const auto& entry : entries) {
        if (entry.message == WM_ACTIVATE || entry.message == WM_KILLFOCUS || entry.message == WM_SETFOCUS)
            activations.push_back(entry);
    }
    // The entries are read by index from here on. The expected order is deactivate first, take the
    // focus from field, activate second, and give it the focus.
    ASSERT_EQ(activations.size(), 4u);
    EXPECT_EQ(activations[0].hwnd, first);
    EXPECT_EQ(LOWORD(activations[0].wParam), WA_INACTIVE);
    // The lParam of WM_ACTIVATE names the other side: the window gaining activation when one loses
    // it, and the one losing it in the opposite case.
    EXPECT_EQ(reinterpret_cast<HWND>(activations[0].lParam), second);
    EXPECT_EQ(activations[1].hwnd, field);
    EXPECT_EQ(activations[1].message, UINT(WM_KILLFOCUS));
    EXPECT_EQ(activations[2].hwnd, second);
    EXPECT_EQ(LOWORD(activations[2].wParam), WA_ACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(activations[2].lParam), first);
    EXPECT_EQ(activations[3].message, UINT(WM_SETFOCUS));
    EXPECT_EQ(GetFocus(), second);

    // The owned window goes: its owner is active again.
    DestroyWindow(second);
    EXPECT_EQ(GetActiveWindow(), first);
    // The focus returns to the owner itself, not to the field that held it before.
    EXPECT_EQ(GetFocus(), first);

    // A disabled window loses the focus.
    SetFocus(field);
    EnableWindow(field, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, SnapshotListsTheWindowsForAutomation)
{
    WindowScript& script = Script(false, nullptr);
    const HWND back = CreateScripted(&script, WS_POPUP | WS_VISIBLE, nullptr, 0, RECT{0, 30, 100, 100});
    const HWND front = CreateScripted(&script, WS_POPUP | WS_VISIBLE, nullptr, 0, RECT{10, 40, 110, 140});
    // Disabled from the start, so the snapshot has to report focus and enabled state separately:
    // this field gets the focus below and is still listed as not enabled.
    const HWND field = CreateScripted(&script, WS_CHILD | WS_VISIBLE | WS_DISABLED, front, 651, RECT{5, 5, 50, 20});
    SetWindowTextW(field, u"Field");
    SetFocus(field);
    const auto windows = user::SnapshotWindows();
    ASSERT_GE(windows.size(), 2u);
    // Windows are listed from the top of the stack down, so the one created last comes first.
    EXPECT_EQ(windows[0].hwnd, front);
    EXPECT_EQ(windows[1].hwnd, back);
    EXPECT_TRUE(windows[0].foreground);
    ASSERT_EQ(windows[0].children.size(), 1u);
    const auto& child = windows[0].children[0];
    EXPECT_EQ(child.id, 651);
    EXPECT_EQ(child.text, u"Field");
    EXPECT_EQ(child.className, u"ScriptedWindow");
    EXPECT_TRUE(child.focused);
    EXPECT_FALSE(child.enabled);
    EXPECT_TRUE(child.visible);
    // Child rectangles are given in screen coordinates: 10 + 5 = 15 across and 40 + 5 = 45 down.
    EXPECT_EQ(child.rect.left, 15);
    EXPECT_EQ(child.rect.top, 45);
}

TEST_F(WindowTest, DialogItemNumbersRoundTrip)
{
    WindowScript& script = Script(false, nullptr);
    const HWND dialog = CreateScripted(&script, WS_POPUP);
    CreateScripted(&script, WS_CHILD, dialog, 100);
    struct Case {
        const char16_t* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // Blanks around a number are skipped, but a trailing letter or an empty text fails. A minus
    // sign needs the signed form. The limits are tested from both sides: 4294967295 is the largest
    // unsigned value and 4294967296 is one too many, as 2147483648 is for a signed one. A failed
    // translation yields 0.
    const Case cases[] = {{u"42", FALSE, TRUE, 42}, {u"  -17 ", TRUE, TRUE, UINT(-17)}, {u"-17", FALSE, FALSE, 0},
        {u"4294967295", FALSE, TRUE, 4294967295u}, {u"4294967296", FALSE, FALSE, 0}, {u"2147483648", TRUE, FALSE, 0},
        {u"12a", FALSE, FALSE, 0}, {u"", FALSE, FALSE, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SetDlgItemTextW(dialog, 100, c.text));
        // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the comparison
        // below.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, 100, &translated, c.isSigned), c.value) << std::string(c.text, c.text + 1);
        EXPECT_EQ(translated, c.translated);
    }
    // The signed flag decides how the bits are written: UINT(-5) becomes "-5", two characters, and
    // not a large positive number.
    ASSERT_TRUE(SetDlgItemInt(dialog, 100, UINT(-5), TRUE));
    WCHAR text[16];
    EXPECT_EQ(GetDlgItemTextW(dialog, 100, text, 16), 2u);
    EXPECT_EQ(std::u16string(text), u"-5");
}

// Every window function refuses a handle that is not a live window with
// the platform's failure result and ERROR_INVALID_WINDOW_HANDLE.
struct BadHandleCase {
    std::string name;
    std::function<bool(HWND)> fails;  // true when the call reported failure
};

class BadHandleTest : public ::testing::TestWithParam<BadHandleCase> {
protected:
    void TearDown() override { DestroyThreadWindows(); }

    TempDevice device_;
    MessageLog log_;
    ScriptStore Script{&log_};
};

TEST_P(BadHandleTest, RefusesDestroyedAndMadeUpHandles)
{
    WindowScript& script = Script(false, nullptr);
    // A handle that was valid once. After the destruction it must be refused just like one that
    // was never given out.
    const HWND destroyed = CreateScripted(&script, WS_POPUP);
    ASSERT_TRUE(DestroyWindow(destroyed));
    // Puts this process's id in the upper 32 bits and 0xFFFFFF below. The cast comes before the
    // shift, since a shift by 32 needs a 64-bit operand. With process id 5 the value is
    // 0x500FFFFFF.
    const HWND madeUp = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(getpid()) << 32 | 0xFFFFFF);
    for (HWND bad : {destroyed, madeUp}) {
        // Reset for each handle, so an error left by an earlier call cannot pass for the one
        // expected here.
        SetLastError(0);
        EXPECT_TRUE(GetParam().fails(bad));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    }
}

// Each row turns its function's own sign of failure into true, be it FALSE, null, 0 or, for
// GetMessageW, -1. Some of these are also ordinary answers, such as FALSE from IsWindowVisible, so
// the error code checked by the test is what tells them apart. The GetWindowTextW row fills its
// buffer beforehand to show that a failed call empties it.
const BadHandleCase badHandleCases[] = {
    {"DestroyWindow", [](HWND h) { return !DestroyWindow(h); }},
    {"ShowWindow", [](HWND h) { return !ShowWindow(h, SW_SHOW); }},
    {"EnableWindow", [](HWND h) { return !EnableWindow(h, FALSE); }},
    {"IsWindowEnabled", [](HWND h) { return !IsWindowEnabled(h); }},
    {"IsWindowVisible", [](HWND h) { return !IsWindowVisible(h); }},
    {"SetWindowPos", [](HWND h) { return !SetWindowPos(h, nullptr, 0, 0, 1, 1, SWP_NOZORDER); }},
    {"MoveWindow", [](HWND h) { return !MoveWindow(h, 0, 0, 1, 1, TRUE); }},
    {"GetClientRect", [](HWND h) { RECT r; return !GetClientRect(h, &r); }},
    {"GetWindowRect", [](HWND h) { RECT r; return !GetWindowRect(h, &r); }},
    {"ClientToScreen", [](HWND h) { POINT p{}; return !ClientToScreen(h, &p); }},
    {"GetWindowLongPtrW", [](HWND h) { return GetWindowLongPtrW(h, GWLP_USERDATA) == 0; }},
    {"SetWindowLongPtrW", [](HWND h) { return SetWindowLongPtrW(h, GWLP_USERDATA, 1) == 0; }},
    {"GetWindowLongW", [](HWND h) { return GetWindowLongW(h, GWL_STYLE) == 0; }},
    {"SetWindowTextW", [](HWND h) { return !SetWindowTextW(h, u"x"); }},
    {"GetWindowTextW", [](HWND h) { WCHAR t[4] = u"abc"; return GetWindowTextW(h, t, 4) == 0 && t[0] == 0; }},
    {"GetWindowTextLengthW", [](HWND h) { return GetWindowTextLengthW(h) == 0; }},
    {"GetClassNameW", [](HWND h) { WCHAR t[8]; return GetClassNameW(h, t, 8) == 0; }},
    {"GetParent", [](HWND h) { return GetParent(h) == nullptr; }},
    {"GetWindow", [](HWND h) { return GetWindow(h, GW_CHILD) == nullptr; }},
    {"GetDlgItem", [](HWND h) { return GetDlgItem(h, 1) == nullptr; }},
    {"GetDlgCtrlID", [](HWND h) { return GetDlgCtrlID(h) == 0; }},
    {"SetFocus", [](HWND h) { return SetFocus(h) == nullptr; }},
    {"SetActiveWindow", [](HWND h) { return SetActiveWindow(h) == nullptr; }},
    {"SetForegroundWindow", [](HWND h) { return !SetForegroundWindow(h); }},
    {"SendMessageW", [](HWND h) { return SendMessageW(h, WM_USER, 1, 2) == 0; }},
    {"PostMessageW", [](HWND h) { return !PostMessageW(h, WM_USER, 1, 2); }},
    {"SendNotifyMessageW", [](HWND h) { return !SendNotifyMessageW(h, WM_USER, 1, 2); }},
    {"DispatchMessageW", [](HWND h) { MSG m{h, WM_USER, 0, 0, 0, {}}; return DispatchMessageW(&m) == 0; }},
    {"SetTimer", [](HWND h) { return SetTimer(h, 1, 10, nullptr) == 0; }},
    {"KillTimer", [](HWND h) { return !KillTimer(h, 1); }},
    {"GetMessageW", [](HWND h) { MSG m; return GetMessageW(&m, h, 0, 0) == -1; }},
    {"PeekMessageW", [](HWND h) { MSG m; return !PeekMessageW(&m, h, 0, 0, PM_REMOVE); }},
    {"RegisterHotKey", [](HWND h) { return !RegisterHotKey(h, 1, 0, VK_F5); }},
};

// Makes one test from each row of the table, so a new function is covered by adding a row.
INSTANTIATE_TEST_SUITE_P(User, BadHandleTest, ::testing::ValuesIn(badHandleCases), NameOfCase());

}  // namespace
}  // namespace nimbrel::test
