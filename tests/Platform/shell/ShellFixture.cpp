/*
 * Supplies the windows, controls and message pumping that the shell tests share. RunDialog passes
 * a handler through the dialog's creation parameter to ForwardingProc, which stores it and calls
 * it for later messages. The back field notes its deletions in one process-wide record, which
 * SetUp resets for each test. RunWhenIdle installs a hook that plays queued steps one per idle
 * call, so tests can act inside modal loops; TearDown removes it before the windows are destroyed.
 */
#include "ShellFixture.h"

#include "display/Screen.h"
#include "user/Compositor.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

// Draws the window's text (in a frame for a field), so that a screenshot
// shows what the dialog holds.
void PaintText(HWND hwnd, bool framed)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    if (framed)
        FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Text beyond 63 characters is cut in the picture.
    WCHAR text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    RECT inside{client.left + 3, client.top, client.right - 3, client.bottom};
    DrawTextW(dc, text, -1, &inside, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK TestLabelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    PaintText(hwnd, false);
    return 0;
}

// Takes the Back key as an edit field does: a press deletes the last
// character and answers TRUE; with nothing to delete (or for a release) the
// answer is FALSE, so that the platform's Back action follows.
LRESULT CALLBACK BackFieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PaintText(hwnd, true);
        return 0;
    }
    // The release goes to the default procedure along with everything else that is not a press of
    // Back.
    if (message != WM_HOTKEY || HIWORD(lParam) != VK_TBACK || (LOWORD(lParam) & MOD_KEYUP))
        return DefWindowProcW(hwnd, message, wParam, lParam);
    WCHAR text[64] = {};
    const int length = GetWindowTextW(hwnd, text, 64);
    if (length == 0)
        return FALSE;
    // Cuts the last character by moving the terminator: "ab" has length 2, so text[1] becomes 0
    // and "a" remains.
    text[length - 1] = 0;
    SetWindowTextW(hwnd, text);
    FieldRecord().text = text;
    ++FieldRecord().deleted;
    return TRUE;
}

INT_PTR CALLBACK ForwardingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handler's address arrives with WM_INITDIALOG. Messages sent before that find a null
    // pointer here and are answered with FALSE.
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* handler = reinterpret_cast<DialogHandler*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return handler ? (*handler)(dialog, message, wParam, lParam) : FALSE;
}

}  // namespace

BackFieldRecord& FieldRecord()
{
    static BackFieldRecord record;
    return record;
}

void RegisterTestControls()
{
    // A static initialiser runs once per process. Registering a class name a second time would
    // fail, and each test's SetUp comes through here.
    static const bool registered = [] {
        WNDCLASSW field{};
        field.lpfnWndProc = BackFieldProc;
        field.lpszClassName = u"BackField";
        WNDCLASSW label{};
        label.lpfnWndProc = TestLabelProc;
        label.lpszClassName = u"TestLabel";
        return RegisterClassW(&field) != 0 && RegisterClassW(&label) != 0;
    }();
    (void)registered;
}

// The dialog keeps only a pointer to the handler, which must outlive it; since this call blocks
// until the dialog ends, a local of the caller will do.
INT_PTR RunDialog(WORD templateId, HWND owner, DialogHandler& handler)
{
    return DialogBoxParamW(
        nullptr, MAKEINTRESOURCEW(templateId), owner, ForwardingProc, reinterpret_cast<LPARAM>(&handler));
}

void ShellTest::SetUp()
{
    RegisterTestControls();
    FieldRecord() = BackFieldRecord{};
}

void ShellTest::TearDown()
{
    // The hook holds this fixture's address, so it must not remain installed after the fixture is
    // gone.
    user::test::SetIdleHook(nullptr);
    DestroyThreadWindows();
}

HWND ShellTest::MakeOwner(ScriptStore::Handler handler)
{
    WindowScript& script = Script(true, std::move(handler));
    const HWND owner = CreateScripted(&script, WS_POPUP | WS_VISIBLE);
    // Key presses go to the window in front, so the tests depend on the newest owner being there.
    SetForegroundWindow(owner);
    return owner;
}

HWND ShellTest::MakeBar(HWND owner, UINT menuId, HINSTANCE instance)
{
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = owner;
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = menuId;
    info.hInstRes = instance;
    EXPECT_TRUE(SHCreateMenuBar(&info));
    return info.hwndMB;
}

void ShellTest::OverrideBack(HWND bar)
{
    // The low word of lParam is the mask of flags to change and the high word their new values.
    // Both flags are named and set here; the same mask with a high word of 0 takes the override
    // back.
    EXPECT_TRUE(SendMessageW(bar, SHCMBM_OVERRIDEKEY, VK_TBACK,
        MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY)));
}

void ShellTest::Pump()
{
    MSG message;
    // Handles what is queued and returns when nothing is left; it does not wait for more.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void ShellTest::Settle()
{
    Pump();
    ASSERT_TRUE(user::ComposeScreen());
}

void ShellTest::RunWhenIdle(std::vector<std::function<void()>> steps)
{
    // The steps are kept in the fixture because the hook runs after this call returns. A step must
    // not call RunWhenIdle itself, as that would replace the list holding the running function.
    steps_ = std::move(steps);
    next_ = 0;
    user::test::SetIdleHook([this] {
        // The index moves on before the step is called, so a step that opens a modal loop lets the
        // next idle call play the following step instead of repeating itself. After the last step
        // the hook does nothing.
        if (next_ < steps_.size())
            steps_[next_++]();
    });
}

std::vector<LoggedMessage> ShellTest::Logged(UINT message) const
{
    std::vector<LoggedMessage> picked;
    for (const auto& entry : log_.Entries()) {
        if (entry.message == message)
            picked.push_back(entry);
    }
    return picked;
}

std::vector<std::u16string> ShellTest::ScreenLabels()
{
    std::vector<std::u16string> labels;
    for (const auto& drawn : display::SoftKeyBarTexts()) {
        // Skips empty texts, so a key without a label does not appear in the result.
        if (!drawn.text.empty())
            labels.push_back(drawn.text);
    }
    return labels;
}

}  // namespace nimbrel::test
