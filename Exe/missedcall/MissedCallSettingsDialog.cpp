/*
 * Runs the dialog that edits the missed-call reply text and switches replies on or off.
 * Initialisation copies the settings record into the controls, and each change of the text or the
 * check box leads to UpdateControls, which refreshes the OK softkey and the character counter. OK
 * passes through ApplySettings, which writes the text first, then registers or removes the
 * missed-call notification if the switch changed. The dialog closes only when that succeeds. The
 * options dialog opened from the menu writes to the same settings record.
 */
#include "missedcall/MissedCallSettingsDialog.h"

#include "app/AppGlobals.h"
#include "app/UtilityLibrary.h"
#include "app/WindowMessages.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "app/framework/ModalDialog.h"
#include "missedcall/MissedCallOptionsDialog.h"
#include "resources/resource.h"

namespace {

constexpr int ReplyTextLimit = static_cast<int>(Settings::ReplyTextLength);
constexpr COLORREF CounterColor = RGB(0, 0, 255);

}  // namespace

MissedCallSettingsDialog::MissedCallSettingsDialog(::Settings& settings)
    : MenuBarDialog(IDR_MENUBAR_MISSEDCALLS, true), settings_(settings)
{
    activateInfo_.cbSize = sizeof(activateInfo_);
}

MissedCallSettingsDialog::~MissedCallSettingsDialog() = default;

LRESULT MissedCallSettingsDialog::ProcessMessage(
    HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The base class handles every message first. Its result and handled flag are kept so that the
    // cases leaving the switch by break return them unchanged.
    const LRESULT unhandled = MenuBarDialog::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    handled = true;
    switch (message) {
    case WM_CTLCOLORSTATIC:
        if (OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return 0;
        break;
    case WM_ACTIVATE:
        // The shell keeps the focus across activations; the dialog manager's
        // own handling still runs.
        SHHandleWMActivate(Window, wParam, lParam, &activateInfo_, 0);
        break;
    case WM_SETTINGCHANGE:
        SHHandleWMSettingChange(Window, wParam, lParam, &activateInfo_);
        break;
    default:
        break;
    }
    handled = baseHandled;
    return unhandled;
}

void MissedCallSettingsDialog::OnInitDialog()
{
    CheckDlgButton(Window, IDC_REPLY_ENABLE, settings_.AREnable ? BST_CHECKED : BST_UNCHECKED);
    // The handle must be stored before ApplyCheckBox, which sends messages to the edit control and
    // reads its length.
    edit_ = GetDlgItem(Window, IDC_TEXT);
    SendMessageW(edit_, EM_LIMITTEXT, ReplyTextLimit, 0);
    SetWindowTextW(edit_, settings_.ARMsg ? settings_.ARMsg.get() : u"");
    SetControlsFont(Window, settings_.BoldFont.get(), {IDC_LABEL1});
    ApplyCheckBox(false);
}

bool MissedCallSettingsDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOk();
        return true;
    case IDCANCEL:
        EndDialog(Window, IDCANCEL);
        return true;
    case IDM_OPTIONS:
        // What was chosen there is in the record already; the dialog shows
        // none of it.
        RunMissedCallOptions(Window);
        return true;
    case IDM_CLEAR_TEXT:
        OnClearText();
        return true;
    case IDC_TEXT:
        if (HIWORD(wParam) != EN_CHANGE)
            return false;
        UpdateControls();
        return true;
    case IDC_REPLY_ENABLE:
        if (HIWORD(wParam) != BN_CLICKED)
            return false;
        ApplyCheckBox(true);
        return true;
    default:
        return false;
    }
}

void MissedCallSettingsDialog::OnOk()
{
    if (FAILED(ApplySettings()))
        return;
    EndDialog(Window, IDOK);
}

void MissedCallSettingsDialog::OnClearText()
{
    SetWindowTextW(edit_, u"");
    SetFocus(edit_);
    // Called directly, so the softkey and counter are right even if setting the text raises no
    // EN_CHANGE.
    UpdateControls();
}

void MissedCallSettingsDialog::OnSize()
{
    StretchAcross(Window, {IDC_REPLY_ENABLE, IDC_TEXT});
    StretchToBottom(Window, IDC_TEXT);
    // The counter follows the text box's right edge, so it is aligned after the box has been
    // stretched.
    AlignControls(Window, ControlEdge::Right, IDC_TEXT, {IDC_COUNTER});
}

bool MissedCallSettingsDialog::OnControlColor(HDC dc, HWND control)
{
    if (GetDlgCtrlID(control) != IDC_COUNTER)
        return false;
    SetTextColor(dc, CounterColor);
    return true;
}

bool MissedCallSettingsDialog::ReplyBoxChecked() const
{
    return IsDlgButtonChecked(Window, IDC_REPLY_ENABLE) == BST_CHECKED;
}

// The text can be edited only while the box is checked. The focus moves to it only after a user's
// click, not during initialisation.
void MissedCallSettingsDialog::ApplyCheckBox(bool byUser)
{
    const bool checked = ReplyBoxChecked();
    SendMessageW(edit_, EM_SETREADONLY, checked ? FALSE : TRUE, 0);
    UpdateControls();
    if (checked && byUser)
        SetFocus(edit_);
}

void MissedCallSettingsDialog::UpdateControls()
{
    const int length = GetWindowTextLengthW(edit_);
    // Replies cannot be switched on without a text to send; switching them
    // off needs none.
    SHEnableSoftkey(MenuBar(), IDOK, FALSE, !ReplyBoxChecked() || length > 0);
    SetCounterText(GetDlgItem(Window, IDC_COUNTER), length, ReplyTextLimit);
}

HRESULT MissedCallSettingsDialog::ApplySettings()
{
    WCHAR text[Settings::ReplyTextLength + 1] = {};
    GetWindowTextW(edit_, text, ARRAYSIZE(text));
    // The text is kept whatever the switch below does.
    settings_.SetReplyText(text);

    // Reduced to exactly TRUE or FALSE for the comparison with AREnable. An unchanged switch
    // leaves the notification registration alone.
    const BOOL checked = ReplyBoxChecked() ? TRUE : FALSE;
    if (checked == settings_.AREnable)
        return S_OK;

    if (!checked) {
        // A registration that could not be removed only starts a program
        // that finds replies off and answers nobody.
        UnregisterMissedCallNotification(NotificationName);
        settings_.AREnable = FALSE;
        return S_OK;
    }

    // Reached only when replies go from off to on. The failure keeps the dialog open with the
    // focus on the empty text.
    if (!text[0]) {
        SetFocus(edit_);
        return E_FAIL;
    }
    // AREnable is set only once the registration succeeds; on failure it stays off and OnOk leaves
    // the dialog open.
    const HRESULT result = RegisterMissedCallNotification(NotificationName, App.MainWindow.Window, MissedCallMessage);
    if (SUCCEEDED(result))
        settings_.AREnable = TRUE;
    return result;
}

HRESULT RunMissedCallSettings(HWND owner)
{
    MissedCallSettingsDialog dialog(App.MainWindow.Settings);
    return RunModalDialog(owner, IDD_MISSEDCALLS, dialog) == IDOK ? S_OK : E_FAIL;
}
