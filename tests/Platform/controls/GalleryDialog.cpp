/*
 * Runs a modal dialog that plays a list of steps from the idle hook and logs the commands it
 * receives. Run hands the object over as the dialog's init parameter; Proc stores it with the
 * window and passes later messages to it. No step runs until OnInitDialog has set the dialog's
 * handle. One of the steps has to cause an IDOK or IDCANCEL command, since Run does not return
 * before the dialog ends. The log stays in the object, so Count still works after that.
 */
#include "GalleryDialog.h"

#include <algorithm>

#include "ControlsTestIds.h"
#include "display/Screen.h"
#include "user/SoftKeys.h"
#include "user/TestHook.h"

namespace nimbrel::test {

GalleryDialog::GalleryDialog() : windowBrush_(CreateSolidBrush(GetSysColor(COLOR_WINDOW))) {}

GalleryDialog::~GalleryDialog()
{
    user::test::SetIdleHook(nullptr);
    DeleteObject(windowBrush_);
}

INT_PTR GalleryDialog::Run(std::vector<std::function<void(HWND)>> steps)
{
    std::size_t next = 0;
    // The lambda is mutable because it owns the step counter: the copy inside it advances while
    // the local above stays 0.
    user::test::SetIdleHook([this, steps, next]() mutable {
        if (!dialog_ || GetForegroundWindow() != dialog_ || !IsWindowVisible(dialog_) || next >= steps.size())
            return;
        steps[next++](dialog_);
    });
    const INT_PTR result = DialogBoxParamW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_GALLERY), nullptr, &GalleryDialog::Proc, reinterpret_cast<LPARAM>(this));
    user::test::SetIdleHook(nullptr);
    return result;
}

int GalleryDialog::Count(int id, WORD code) const
{
    return static_cast<int>(std::count_if(
        commands_.begin(), commands_.end(), [&](const Command& c) { return c.id == id && c.code == code; }));
}

INT_PTR CALLBACK GalleryDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stored before it is read back below, so that WM_INITDIALOG itself already finds the object.
    // Messages that arrive earlier find null and get the default handling.
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<GalleryDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        return self->OnInitDialog(dialog);
    case WM_HOTKEY:
        // What the shell's SHSendBackToFocusWindow does with the Back key.
        SendMessageW(GetFocus(), WM_HOTKEY, wParam, lParam);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        return self->OnColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_COMMAND:
        // Logged before the dialog may end, so the closing command is counted too.
        self->commands_.push_back(Command{LOWORD(wParam), HIWORD(wParam)});
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        UnregisterHotKey(dialog, 1);
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR GalleryDialog::OnInitDialog(HWND dialog)
{
    dialog_ = dialog;
    const RECT client = display::Layout().client;
    MoveWindow(dialog, client.left, client.top, client.right - client.left, client.bottom - client.top, FALSE);
    user::SetSoftKeys(dialog, display::SoftKey{u"Done", true}, display::SoftKey{u"Menu", true});
    RegisterHotKey(dialog, 1, 0, VK_TBACK);

    SendDlgItemMessageW(dialog, IDC_NAME, EM_LIMITTEXT, 5, 0);
    for (LPCWSTR entry : {u"5 seconds", u"10 seconds", u"30 seconds", u"No warning"})
        SendDlgItemMessageW(dialog, IDC_DELAY, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    // Index 1 is "10 seconds", so a key test can move the selection both up and down.
    SendDlgItemMessageW(dialog, IDC_DELAY, LB_SETCURSEL, 1, 0);
    SendDlgItemMessageW(dialog, IDC_PROGRESS, PBM_SETRANGE32, 0, 10);
    SendDlgItemMessageW(dialog, IDC_PROGRESS, PBM_SETPOS, 4, 0);
    SetDlgItemTextW(dialog, IDC_BODY, u"Sorry I missed your call, I will ring you back as soon as I can.");
    SetDlgItemTextW(dialog, IDC_COUNTER, u"64/160");
    SetFocus(GetDlgItem(dialog, IDC_NAME));
    // FALSE keeps the focus just set on the name field. TRUE would let the dialog manager choose
    // the focus itself.
    return FALSE;
}

INT_PTR GalleryDialog::OnColor(HDC dc, HWND control)
{
    // The caller in its colour on a brush of its own; the countdown with
    // only "handled" answered, as the program's dialog procedures do.
    switch (GetDlgCtrlID(control)) {
    case IDC_CALLER:
        SetTextColor(dc, kCallerColor);
        // The cells behind the letters get the same colour as the brush that fills the rest of the
        // control, so no box shows around the text.
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<INT_PTR>(windowBrush_);
    case IDC_COUNTDOWN:
        SetTextColor(dc, kCountdownColor);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace nimbrel::test
