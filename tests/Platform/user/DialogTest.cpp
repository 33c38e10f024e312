/*
 * These tests run modal dialogs from templates built in memory or taken from the module's
 * resources, and check what the caller, the owner window and the controls observe. TemplateBuilder
 * lays out the template words. RunDialog passes the address of a test's handler as the
 * initialisation parameter, and ForwardingProc stores it in the dialog and sends later messages
 * there. A run blocks until something calls EndDialog, so each test ends its dialog from the
 * handler, from a worker thread or from the idle hook. Controls of class TestField and the
 * scripted owner windows write into the fixture's one log, reached by the controls through
 * fieldLog, which is set for the length of a test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "windows.h"

#include "ScriptedWindow.h"
#include "UserTestIds.h"
#include "support/TempDevice.h"
#include "user/DialogInfo.h"
#include "user/Keyboard.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

// A dialog template built in memory, as DialogBoxIndirectParamW takes it.
class TemplateBuilder {
public:
    // Writes the fixed header in the order the dialog loader reads it: style, extended style, item
    // count, position, size, menu, class and caption. The count starts at zero and its index is
    // kept, so Item can raise it later. With DS_SETFONT the loader expects a point size and a face
    // name after the caption, so those two are written just for that style; writing them without
    // it would shift every item that follows.
    TemplateBuilder(DWORD style, short cx, short cy, const std::u16string& caption = u"")
    {
        Dword(style);
        Dword(0);
        countAt_ = words_.size();
        Word(0);
        Word(0);  // x
        Word(0);  // y
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(0);  // no menu
        Word(0);  // the dialog class
        Text(caption);
        if (style & DS_SETFONT) {
            Word(8);
            Text(u"Tahoma");
        }
    }

    // Appends one control and returns the builder, so calls can be chained. The order of the calls
    // is the order of the controls in the dialog, and with it the order in which the focus moves.
    TemplateBuilder& Item(const std::u16string& className, WORD id, DWORD style, short x, short y, short cx,
        short cy, const std::u16string& title = u"")
    {
        // The vector counts 16-bit words, so an odd size means the next item would start between
        // two DWORDs. The caption "No fields" is an example: 11 header words plus 9 letters and a
        // terminator make 21, and one padding word moves the item to index 22.
        if (words_.size() % 2)
            Word(0);  // items start at a DWORD boundary
        // Child and visible are added for every item, so callers pass just the extra bits, such as
        // WS_TABSTOP.
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Word(static_cast<WORD>(x));
        Word(static_cast<WORD>(y));
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(id);
        // The class is given by name. A first word of 0xFFFF would announce a predefined class
        // number instead, which this builder doesn't produce.
        Text(className);
        Text(title);
        Word(0);  // no creation data
        // Raising the count together with the append keeps the header in step with the items. It
        // goes through an index because push_back may move the vector's storage, which would leave
        // a saved pointer dangling.
        ++words_[countAt_];
        return *this;
    }

    // The pointer leads into the vector, so it holds until the next Item call or the end of the
    // builder. A temporary builder is enough for RunDialog, since it lives until the whole call
    // expression is done.
    LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()); }

private:
    void Word(WORD value) { words_.push_back(value); }
    // The low word goes first, which is how a little-endian DWORD lies in memory. WS_POPUP,
    // 0x80000000, becomes the words 0x0000 and 0x8000.
    void Dword(DWORD value)
    {
        Word(static_cast<WORD>(value & 0xFFFF));
        Word(static_cast<WORD>(value >> 16));
    }
    // Strings are stored as UTF-16 units with a terminating zero. An empty caption is therefore
    // one zero word, which the loader reads as having no text.
    void Text(const std::u16string& text)
    {
        for (char16_t c : text)
            Word(c);
        Word(0);
    }

    std::vector<WORD> words_;
    std::size_t countAt_ = 0;
};

// Controls of the tests: they log focus and keys; control 103 keeps the
// arrow keys and every one keeps the font it is given.
MessageLog* fieldLog = nullptr;

// The window procedure of the TestField class. It logs a message before handling it, so the log
// also holds messages that end up in DefWindowProcW.
LRESULT CALLBACK FieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The log pointer is null outside a running test, and TearDown clears it before it destroys
    // the windows, so destruction messages are not recorded.
    if (fieldLog)
        fieldLog->Add(LoggedMessage{hwnd, message, wParam, lParam});
    switch (message) {
    case WM_GETDLGCODE:
        // The dialog manager asks this before it uses an arrow key for navigation. Answering
        // DLGC_WANTARROWS makes the key arrive at control 103 as an ordinary WM_KEYDOWN; the
        // answer 0 leaves arrows to the dialog.
        return GetDlgCtrlID(hwnd) == 103 ? DLGC_WANTARROWS : 0;
    case WM_SETFONT:
        // The font handle lives in the window's extra bytes at offset 0, so each control remembers
        // its own. WM_GETFONT reads the same slot, which holds 0 until a font is set.
        SetWindowLongPtrW(hwnd, 0, static_cast<LONG_PTR>(wParam));
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(hwnd, 0);
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void RegisterField()
{
    // A function-local static runs its initialiser once per process, however many tests call this.
    // A second RegisterClassW with the same name would fail.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = FieldProc;
        // Room for the one font handle that FieldProc keeps at offset 0; without it
        // SetWindowLongPtrW would have no slot to write to.
        windowClass.cbWndExtra = sizeof(LONG_PTR);
        windowClass.lpszClassName = u"TestField";
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}

// Each test's dialog procedure is a function object reached through the
// initialisation parameter.
using DialogHandler = std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>;

// Gives every test the same plain function as dialog procedure. Messages that arrive before
// WM_INITDIALOG find no handler yet and get FALSE, and so does every message of a dialog started
// with a zero parameter.
INT_PTR CALLBACK ForwardingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is stored before the lookup below, so the handler also receives WM_INITDIALOG
    // itself.
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* handler = reinterpret_cast<DialogHandler*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return handler ? (*handler)(dialog, message, wParam, lParam) : FALSE;
}

// Runs the dialog and returns the value given to EndDialog, or the failure value when no dialog
// could be made. The handler is passed by address and is not copied, so it must stay alive until
// this returns; as the call is modal, a local in the test body is sufficient.
INT_PTR RunDialog(const TemplateBuilder& dialogTemplate, HWND owner, DialogHandler& handler)
{
    return DialogBoxIndirectParamW(
        nullptr, dialogTemplate.Get(), owner, ForwardingProc, reinterpret_cast<LPARAM>(&handler));
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The class has to exist before a template names it, as creating the dialog fails on an
        // unknown class.
        RegisterField();
        fieldLog = &log_;
    }
    void TearDown() override
    {
        // The hook goes first because the tests' hooks capture locals of the test body by
        // reference, and those are gone by now. Destroying windows with the hook still set could
        // run it on dead variables.
        user::test::SetIdleHook(nullptr);
        fieldLog = nullptr;
        DestroyThreadWindows();
    }

    // Makes a visible top-level window that logs into log_, to be used as the owner of a dialog.
    HWND MakeOwner()
    {
        WindowScript& script = Script(true, nullptr);
        return CreateScripted(&script, WS_POPUP | WS_VISIBLE);
    }

    TempDevice device_;
    // The log is declared before the script store because the store's initialiser takes its
    // address. Members are destroyed in reverse, so the log also outlives the store.
    MessageLog log_;
    ScriptStore Script{&log_};
};

TEST_F(DialogTest, ModalLoopKeepsTheThreadsOtherWindowsWorking)
{
    WindowScript& ownerScript = Script(true, nullptr);
    const HWND owner = CreateScripted(&ownerScript, WS_POPUP | WS_VISIBLE);
    const HWND ownerChild = CreateScripted(&ownerScript, WS_CHILD | WS_VISIBLE, owner, 650);
    // The owner's timer has to keep firing while RunDialog blocks. That happens only if the modal
    // loop dispatches messages for the thread's other windows too, and not just those of the
    // dialog.
    ASSERT_TRUE(SetTimer(owner, 5, 10, nullptr));
    int dialogTicks = 0;
    bool ownerDisabledMeanwhile = false;
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            return SetTimer(dialog, 1124, 10, nullptr) != 0;
        // The comparison with exactly 3 makes EndDialog run once. A tick delivered after that
        // would raise the counter to 4 and fail the check behind the run.
        if (message == WM_TIMER && wParam == 1124 && ++dialogTicks == 3) {
            // Read before EndDialog, because the owner is enabled again by the time RunDialog
            // returns.
            ownerDisabledMeanwhile = !IsWindowEnabled(owner);
            EndDialog(dialog, 42);
        }
        return FALSE;
    };
    TemplateBuilder dialogTemplate(WS_POPUP | WS_CAPTION, 100, 60, u"Countdown");
    // The owner is a control: its top-level window is disabled for the run.
    EXPECT_EQ(RunDialog(dialogTemplate, ownerChild, handler), 42);
    EXPECT_EQ(dialogTicks, 3);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(log_.Of({WM_TIMER}).empty());  // the owner's timer fired during the dialog
    // Activation comes back to the top-level window although a child was passed as the owner.
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, EndDialogDuringInitialisationNeverShowsTheDialog)
{
    const HWND owner = MakeOwner();
    HWND made = nullptr;
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            made = dialog;
            // Ending the dialog here comes before the point where it would be shown. The template
            // carries WS_VISIBLE on purpose, so it would otherwise appear without any help from
            // the handler.
            EndDialog(dialog, IDCANCEL);
        }
        if (message == WM_SHOWWINDOW)
            ADD_FAILURE() << "the dialog was shown";
        return FALSE;
    };
    TemplateBuilder dialogTemplate(WS_POPUP | WS_VISIBLE, 100, 60);
    // Creating the owner has logged messages of its own. Clearing them leaves just what the dialog
    // run causes, which the WM_ENABLE check relies on.
    log_.Clear();
    EXPECT_EQ(RunDialog(dialogTemplate, owner, handler), IDCANCEL);
    EXPECT_FALSE(IsWindow(made));
    EXPECT_TRUE(log_.Of({WM_ENABLE}).empty());  // the owner was never disabled
}

TEST_F(DialogTest, DialogOpensAnotherModalDialogFromItsInitialisation)
{
    const HWND owner = MakeOwner();
    std::vector<std::string> events;
    HWND inner = nullptr, outer = nullptr;
    // Both dialogs are modal and block their callers, so nothing in the test body could end them.
    // The hook does it when the thread has run out of messages, and waits for the dialog to be in
    // front and visible so that neither is ended during its creation.
    user::test::SetIdleHook([&] {
        // Each dialog is ended by "the user" once it is in front.
        const HWND front = GetForegroundWindow();
        // The inner dialog is tested first, although the order hardly matters: only one window can
        // be in front, and a handle left over from the ended inner dialog is no longer visible.
        if (front && front == inner && IsWindowVisible(inner))
            EndDialog(inner, 5);
        else if (front && front == outer && IsWindowVisible(outer))
            EndDialog(outer, 6);
    });
    DialogHandler innerHandler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            inner = dialog;
            // The inner dialog's parent is the outer one, which is still inside its own
            // WM_INITDIALOG and has not been shown. That is why "outer hidden" is the expected
            // first event.
            events.push_back(IsWindowVisible(GetParent(dialog)) ? "outer visible" : "outer hidden");
            return TRUE;
        }
        return FALSE;
    };
    DialogHandler outerHandler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            outer = dialog;
            TemplateBuilder innerTemplate(WS_POPUP, 80, 40, u"Inner");
            // This call blocks inside the outer initialisation until the hook ends the inner
            // dialog with 5. Only then does the outer dialog go on to become visible and get ended
            // with 6.
            events.push_back("inner ended " + std::to_string(RunDialog(innerTemplate, dialog, innerHandler)));
            return TRUE;
        }
        return FALSE;
    };
    TemplateBuilder outerTemplate(WS_POPUP, 100, 60, u"Outer");
    EXPECT_EQ(RunDialog(outerTemplate, owner, outerHandler), 6);
    EXPECT_EQ(events, (std::vector<std::string>{"outer hidden", "inner ended 5"}));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, WorkerThreadDrivesTheDialogWithSynchronousMessages)
{
    const HWND owner = MakeOwner();
    const DWORD uiThread = GetWindowThreadProcessId(owner, nullptr);
    std::thread worker;
    std::vector<WPARAM> progress;
    bool handledOnUiThread = true;
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            // The worker starts once the dialog handle exists and takes it by value. Its messages
            // are handled when the UI thread is back in its message loop.
            worker = std::thread([dialog] {
                for (WPARAM step = 1; step <= 3; ++step)
                    SendMessageW(dialog, WM_USER + 5, step, 0);
                SetDlgItemTextW(dialog, 100, u"finished");
                EndDialog(dialog, IDOK);
            });
            return TRUE;
        }
        if (message == WM_USER + 5) {
            // Checks the thread that owns the window as well as the thread running this code. The
            // second comparison works because the window thread id is the same number that gettid
            // returns here.
            handledOnUiThread = handledOnUiThread && GetWindowThreadProcessId(dialog, nullptr) == uiThread &&
                                static_cast<DWORD>(::gettid()) == uiThread;
            progress.push_back(wParam);
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(wParam * 10));
            return TRUE;
        }
        return FALSE;
    };
    TemplateBuilder dialogTemplate(WS_POPUP, 100, 60, u"Progress");
    dialogTemplate.Item(u"TestField", 100, 0, 4, 4, 90, 12);
    std::u16string finalText;
    // Wraps the first handler to read the control's text at WM_DESTROY. The children still exist
    // at that moment, while after RunDialog there would be no control left to ask.
    DialogHandler watching = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        if (message == WM_DESTROY) {
            WCHAR text[32];
            GetDlgItemTextW(dialog, 100, text, 32);
            finalText = text;
        }
        return handler(dialog, message, wParam, lParam);
    };
    EXPECT_EQ(RunDialog(dialogTemplate, owner, watching), IDOK);
    // Joined before the thread object goes out of scope, since destroying a joinable std::thread
    // terminates the process.
    worker.join();
    EXPECT_EQ(progress, (std::vector<WPARAM>{1, 2, 3}));
    EXPECT_TRUE(handledOnUiThread);
    EXPECT_EQ(finalText, u"finished");
}

TEST_F(DialogTest, DialogOnAWorkerThreadTakesTheKeysWhileInFront)
{
    const HWND owner = MakeOwner();
    // The worker's dialog procedure writes the window handle and the disabled flag while the
    // test's own thread is running too, so these are atomic. The plain result needs no such care:
    // it is read after the join.
    std::atomic<bool> pressed{false};
    std::atomic<HWND> dialog{nullptr};
    std::atomic<bool> ownerDisabled{false};
    user::test::SetIdleHook([&] {
        const HWND shown = dialog.load();
        // The exchange stands last, so the flag flips just when the dialog is really in front.
        // From then on it is true, and later idle passes press nothing.
        if (shown && GetForegroundWindow() == shown && IsWindowVisible(shown) && !pressed.exchange(true))
            user::PressKey(VK_ESCAPE);
    });
    INT_PTR result = 0;
    std::thread worker([&] {
        DialogHandler handler = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG)
                dialog = window;
            // Escape is turned into WM_COMMAND with IDCANCEL by the dialog loop; the handler never
            // looks at the key itself.
            if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
                ownerDisabled = !IsWindowEnabled(owner);
                EndDialog(window, IDCANCEL);
            }
            return FALSE;
        };
        TemplateBuilder dialogTemplate(WS_POPUP, 80, 40, u"Warning");
        result = RunDialog(dialogTemplate, owner, handler);
        // Posted after RunDialog has returned, thus after the owner was enabled again. It is the
        // signal that ends the loop of the owner's thread.
        PostMessageW(owner, WM_APP, 0, 0);
    });
    // The owner's thread keeps serving (the owner is disabled and enabled
    // again from the worker) until the worker is done.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0 && message.message != WM_APP)
        DispatchMessageW(&message);
    worker.join();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Takes what is still queued after the worker has gone, so the check of the foreground window
    // sees the settled state.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    EXPECT_EQ(GetForegroundWindow(), owner);
}

// Goes through the ways a dialog can fail to start. A bad template or a missing resource gives -1,
// while an invalid owner handle gives 0, so callers can tell the two apart. The last error is read
// directly after the call it belongs to, before another call can replace it.
TEST_F(DialogTest, BrokenTemplatesAndMissingResourcesGiveMinusOne)
{
    const HWND owner = MakeOwner();
    DialogHandler handler = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
    TemplateBuilder unknown(WS_POPUP, 50, 50);
    unknown.Item(u"NoSuchControl", 1, 0, 0, 0, 10, 10);
    EXPECT_EQ(RunDialog(unknown, owner, handler), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_BROKEN), owner, ForwardingProc, 0), -1);
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), owner, ForwardingProc, 0), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, owner, ForwardingProc, 0), -1);
    EXPECT_EQ(RunDialog(TemplateBuilder(WS_POPUP, 10, 10), reinterpret_cast<HWND>(0x1234), handler), 0);
    // The owner is a valid window but no dialog, so EndDialog refuses it with an error of its own.
    EXPECT_FALSE(EndDialog(owner, 1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WINDOW_NOT_DIALOG));
    // After all these failures the owner must still be usable; a start that disabled it and then
    // gave up would show here.
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// The tab stops form the ring 101, 104, 103 in template order, and 102 is passed over. Down moves
// forward in it and Up backward.
TEST_F(DialogTest, UpDownMoveTheFocusActionGoesToTheControlBackCancels)
{
    const HWND owner = MakeOwner();
    TemplateBuilder dialogTemplate(WS_POPUP, 100, 80, u"Fields");
    dialogTemplate.Item(u"TestField", 101, WS_TABSTOP, 4, 4, 90, 12)
        .Item(u"TestField", 102, 0, 4, 18, 90, 12)  // a label: no tab stop
        .Item(u"TestField", 104, WS_TABSTOP, 4, 32, 90, 12)
        .Item(u"TestField", 103, WS_TABSTOP, 4, 46, 90, 12);  // keeps the arrows
    const std::vector<UINT> keys{VK_DOWN, VK_UP, VK_UP, VK_DOWN, VK_RETURN, VK_ESCAPE};
    std::size_t next = 0;
    std::vector<int> focus;
    HWND dialog = nullptr;
    // Each idle pass first records the focus and then presses one key, so entry i shows the focus
    // after i keys. The size check matters because the hook may run again after the last key.
    user::test::SetIdleHook([&] {
        if (!dialog || !IsWindowVisible(dialog) || next >= keys.size())
            return;
        focus.push_back(GetDlgCtrlID(GetFocus()));
        user::PressKey(keys[next++]);
    });
    DialogHandler handler = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            dialog = window;
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
            EndDialog(window, IDCANCEL);
        // TRUE for WM_INITDIALOG lets the dialog manager set the first focus, which lands on 101.
        // For other messages the result is FALSE, so the default handling goes on.
        return message == WM_INITDIALOG;
    };
    EXPECT_EQ(RunDialog(dialogTemplate, owner, handler), IDCANCEL);
    // Down, Up, Up (round to the last), Down kept by 103, Action to 103.
    EXPECT_EQ(focus, (std::vector<int>{101, 104, 101, 103, 103, 103}));
    // The keys that reached a control: Down kept by 103, then Action.
    std::vector<WPARAM> controlKeys;
    // Arrow keys used for navigation are consumed by the dialog loop and do not show up as
    // WM_KEYDOWN of a control. Of the six keys, Escape and the first three arrows are missing for
    // that reason.
    for (const auto& entry : log_.Entries()) {
        if (entry.message == WM_KEYDOWN)
            controlKeys.push_back(entry.wParam);
    }
    EXPECT_EQ(controlKeys, (std::vector<WPARAM>{VK_DOWN, VK_RETURN}));
}

TEST_F(DialogTest, ADialogWithoutATabStopTakesTheFocusItself)
{
    const HWND owner = MakeOwner();
    TemplateBuilder dialogTemplate(WS_POPUP, 100, 80, u"No fields");
    dialogTemplate.Item(u"TestField", 101, 0, 4, 4, 90, 12);
    HWND dialog = nullptr;
    HWND focusShown = nullptr;
    int focusMessages = 0;
    user::test::SetIdleHook([&] {
        if (!dialog || !IsWindowVisible(dialog))
            return;
        // The focus is read before EndDialog, since closing the dialog hands it on to another
        // window.
        focusShown = GetFocus();
        EndDialog(dialog, IDOK);
    });
    DialogHandler handler = [&](HWND window, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG)
            dialog = window;
        // Counts the messages of the dialog window itself; those of its control go to FieldProc
        // and are not seen here.
        if (message == WM_SETFOCUS)
            ++focusMessages;
        return message == WM_INITDIALOG;
    };
    EXPECT_EQ(RunDialog(dialogTemplate, owner, handler), IDOK);
    EXPECT_EQ(focusShown, dialog);
    EXPECT_EQ(focusMessages, 1) << "the dialog's own WM_SETFOCUS can hand the focus on";
}

TEST_F(DialogTest, ControlsGetTheDialogFontAndDialogUnits)
{
    const HWND owner = MakeOwner();
    // MapDialogRect scales the left and right fields by the horizontal unit and top and bottom by
    // the vertical one. Putting the width in right and the height in bottom therefore converts
    // them as plain lengths. With a base width of 6 pixels, 100 units would become 100 * 6 / 4 =
    // 150.
    RECT mapped{4, 20, 100, 12};  // the control's x, y, width and height
    RECT actual{};
    LRESULT font = 0;
    WORD templateId = 0;
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            MapDialogRect(dialog, &mapped);
            const HWND control = GetDlgItem(dialog, 101);
            GetWindowRect(control, &actual);
            // The RECT is passed as two points, its corners, and moved from screen to client
            // coordinates. The template's positions are relative to the dialog's client area, so
            // only then do they compare.
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
            font = SendMessageW(control, WM_GETFONT, 0, 0);
            templateId = user::DialogTemplateId(dialog);
            EndDialog(dialog, IDOK);
        }
        return FALSE;
    };
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(IDD_PICK), owner, ForwardingProc,
                  reinterpret_cast<LPARAM>(&handler)),
        IDOK);
    EXPECT_EQ(actual.left, mapped.left);
    EXPECT_EQ(actual.top, mapped.top);
    EXPECT_EQ(actual.right - actual.left, mapped.right);
    EXPECT_EQ(actual.bottom - actual.top, mapped.bottom);
    // A horizontal unit is a quarter of the base width, so this holds when the dialog font's base
    // width is above 4 pixels.
    EXPECT_GT(mapped.right, 100);  // wider than the 100 units given
    EXPECT_NE(font, 0);
    EXPECT_EQ(templateId, IDD_PICK);
    EXPECT_NE(GetDialogBaseUnits(), 0);
}

// Shows that the id is tied to where the template lies in memory: the same bytes give IDD_PICK
// when read in place and 0 when read from a copy.
TEST_F(DialogTest, ATemplateTheProgramLoadedItselfKeepsItsId)
{
    const HWND owner = MakeOwner();
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_PICK), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    const auto* loaded = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_NE(loaded, nullptr);
    // A copy outside the module is a template of no resource.
    const std::vector<BYTE> copy(loaded, loaded + SizeofResource(nullptr, found));

    struct Case {
        const void* bytes;
        WORD expected;
    };
    for (const Case& c : {Case{loaded, IDD_PICK}, Case{copy.data(), 0}}) {
        // The start value is neither of the expected ones. If the handler did not run, the copy's
        // expected 0 could not pass by accident.
        WORD templateId = 0xFFFF;
        DialogHandler handler = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
            if (message == WM_INITDIALOG) {
                templateId = user::DialogTemplateId(dialog);
                EndDialog(dialog, IDOK);
            }
            return FALSE;
        };
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, static_cast<LPCDLGTEMPLATEW>(c.bytes), owner, ForwardingProc,
                      reinterpret_cast<LPARAM>(&handler)),
            IDOK);
        EXPECT_EQ(templateId, c.expected);
    }
}

// Covers the ways a dialog procedure's answer turns into the result of SendMessageW. For ordinary
// messages a TRUE means that the real result is in DWLP_MSGRESULT, and FALSE leads to the default
// handling. For colour messages the returned value itself is the brush.
TEST_F(DialogTest, TheDialogProcedureDecidesWhatItAnswers)
{
    const HWND owner = MakeOwner();
    const HBRUSH chosen = CreateSolidBrush(RGB(1, 2, 3));
    // The last variable starts at -1 so that the expected 0 has to come from the default handling.
    LRESULT withResult = 0, colorTrue = 0, colorBrush = 0, unhandled = -1;
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG:
            // Messages sent to a window of the same thread call its procedure directly. All four
            // answers are in place before EndDialog, and the handler is re-entered while it is
            // still in WM_INITDIALOG.
            withResult = SendMessageW(dialog, WM_USER + 7, 0, 0);
            colorTrue = SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 1);
            colorBrush = SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 2);
            unhandled = SendMessageW(dialog, WM_USER + 8, 0, 0);
            EndDialog(dialog, IDOK);
            return FALSE;
        case WM_USER + 7:
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 99);
            return TRUE;
        case WM_CTLCOLORSTATIC:
            // One procedure answers TRUE, another returns its brush.
            return lParam == 1 ? TRUE : reinterpret_cast<INT_PTR>(chosen);
        default:
            return FALSE;
        }
    };
    EXPECT_EQ(RunDialog(TemplateBuilder(WS_POPUP, 50, 50), owner, handler), IDOK);
    EXPECT_EQ(withResult, 99);
    // A bare TRUE is no brush handle. The system brush for static controls is returned in its
    // place, not the number 1.
    EXPECT_EQ(colorTrue, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_STATIC)));
    EXPECT_EQ(colorBrush, reinterpret_cast<LRESULT>(chosen));
    EXPECT_EQ(unhandled, 0);
    DeleteObject(chosen);
}

}  // namespace
}  // namespace nimbrel::test
