/*
 * Edits a ScheduledMessage that belongs to the caller and decides whether its new state is
 * acceptable. Initialize fills the controls from the message and loads the stored texts; a failure
 * there ends the dialog as cancelled. Recipient commands write to the message directly and refresh
 * the display through ShowRecipients and UpdateControls, while body and time stay in their
 * controls until OnOk. CheckAndApply then validates everything before it writes either of them,
 * and a failed check leaves the dialog open.
 */
#include "scheduler/ScheduledMessageDialog.h"

#include <cstdlib>

#include "strsafe.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/UtilityLibrary.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "app/framework/PlatformType.h"
#include "resources/resource.h"
#include "scheduler/LocalClock.h"
#include "scheduler/ScheduledMessage.h"

namespace {

constexpr std::size_t MessageCapacity = 256;
// The counter is drawn in blue.
constexpr COLORREF CounterColor = RGB(0, 0, 255);

}  // namespace

ScheduledMessageDialog::ScheduledMessageDialog(ScheduledMessage* message) : message_(message)
{
    // The shell's activation helpers expect the structure's size to be set before they first use
    // it.
    activation_.cbSize = sizeof(activation_);
}

ScheduledMessageDialog::~ScheduledMessageDialog() = default;

LRESULT ScheduledMessageDialog::ProcessMessage(
    HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The base class sees each message first, and its result and handled flag are kept. The cases
    // below that return claim the message; those that break fall through to the end, where the
    // base's own verdict is restored.
    const LRESULT unhandled = DialogBase::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    handled = true;
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 0;
    case WM_COMMAND:
        if (OnCommand(wParam))
            return 0;
        break;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_HOTKEY:
        if (OnHotKey(wParam, lParam))
            return 0;
        break;
    case WM_CTLCOLORSTATIC:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_COUNTER)
            break;
        SetTextColor(reinterpret_cast<HDC>(wParam), CounterColor);
        return TRUE;
    case WM_ACTIVATE:
        SHHandleWMActivate(Window, wParam, lParam, &activation_, 0);
        return 0;
    case WM_SETTINGCHANGE:
        SHHandleWMSettingChange(Window, wParam, lParam, &activation_);
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    handled = baseHandled;
    return unhandled;
}

void ScheduledMessageDialog::OnInitDialog()
{
    if (FAILED(Initialize()))
        EndDialog(Window, IDCANCEL);
}

HRESULT ScheduledMessageDialog::Initialize()
{
    if (!message_)
        return E_INVALIDARG;
    if (GetPlatformType() == PlatformPocketPC)
        SetWindowLongW(Window, GWL_STYLE, 0);
    MakeFullScreen(Window);
    if (const HRESULT made =
            CreateMenuBar(Window, App.ResourceLibrary, IDR_MENUBAR_SCHEDULED_EDIT, &menuBar_, true);
        FAILED(made))
        return made;

    SYSTEMTIME time{};
    // A stored time can be a value with no calendar moment. The picker could not show it, so the
    // dialog closes instead.
    if (!message_->Time().GetAsSystemTime(time))
        return E_FAIL;
    if (const HRESULT set = InitDateTimePicker(GetDlgItem(Window, IDC_SEND_TIME), &time); FAILED(set))
        return set;

    body_ = GetDlgItem(Window, IDC_TEXT);
    recipients_ = GetDlgItem(Window, IDC_RECIPIENTS);
    // The same limit sizes the buffer in CheckAndApply, so a body typed up to it is read back
    // uncut.
    SendMessageW(body_, EM_LIMITTEXT, ScheduledMessage::MaxTextLength, 0);
    SetWindowTextW(body_, message_->Text() ? message_->Text() : u"");
    // Needs menuBar_, body_ and recipients_ to be set, because ShowRecipients ends in
    // UpdateControls, which reads the body's length and switches the OK softkey.
    if (const HRESULT shown = ShowRecipients(); FAILED(shown))
        return shown;
    SetControlsFont(Window, App.MainWindow.Settings.BoldFont.get(), {IDC_LABEL2, IDC_LABEL3});

    // A new message starts with choosing its first recipient; leaving the
    // chooser leaves the dialog.
    if (!message_->KeyName()[0] && message_->ContactCount() == 0) {
        if (const HRESULT added = OnAddRecipient(); FAILED(added))
            return added;
    }
    // The list also holds this message's own stored copy if it was saved before; CheckTime skips
    // that copy by its key name.
    return others_.Reload();
}

bool ScheduledMessageDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDC_TEXT:
        if (HIWORD(wParam) != EN_CHANGE)
            return false;
        UpdateControls();
        return true;
    case IDM_NEW:
        OnAddRecipient();
        return true;
    case IDM_DELETE_ALL:
        OnRemoveRecipients();
        return true;
    case IDM_CLEAR_TEXT:
        OnClearText();
        return true;
    case IDOK:
        OnOk();
        return true;
    case IDCANCEL:
        EndDialog(Window, IDCANCEL);
        return true;
    default:
        return false;
    }
}

HRESULT ScheduledMessageDialog::OnAddRecipient()
{
    DWORD contactId = 0;
    // A failure leaves the recipients as they were. Only Initialize acts on the returned error, by
    // closing the dialog; the menu command ignores it and the dialog stays open.
    HRESULT result = ChooseContactId(Window, &contactId);
    if (SUCCEEDED(result)) {
        message_->AddContact(contactId);
        result = ShowRecipients();
    }
    SetFocus(recipients_);
    return result;
}

void ScheduledMessageDialog::OnRemoveRecipients()
{
    message_->ClearContacts();
    ShowRecipients();
    SetFocus(recipients_);
}

void ScheduledMessageDialog::OnClearText()
{
    SetWindowTextW(body_, u"");
    SetFocus(body_);
    // Called directly, so that the counter and the OK softkey do not depend on the control
    // reporting a change made by the program.
    UpdateControls();
}

HRESULT ScheduledMessageDialog::ShowRecipients()
{
    HRESULT result = S_OK;
    if (message_->ContactCount() > 0) {
        OwnedText names;
        // If the names cannot be built, the field keeps its previous text, but UpdateControls
        // still runs because the number of recipients may have changed.
        result = message_->BuildRecipientText(names, false);
        if (SUCCEEDED(result))
            SetWindowTextW(recipients_, names.get());
    } else {
        SetWindowTextW(recipients_, ResourceString(IDS_NO_RECIPIENTS));
    }
    UpdateControls();
    return result;
}

void ScheduledMessageDialog::UpdateControls()
{
    const int length = GetWindowTextLengthW(body_);
    // FALSE makes IDOK a command id and not a button position.
    SHEnableSoftkey(menuBar_, IDOK, FALSE, length > 0 && message_->ContactCount() > 0);
    SetCounterText(GetDlgItem(Window, IDC_COUNTER), length, static_cast<int>(ScheduledMessage::MaxTextLength));
}

void ScheduledMessageDialog::OnOk()
{
    if (FAILED(CheckAndApply()))
        return;
    EndDialog(Window, IDOK);
}

HRESULT ScheduledMessageDialog::CheckAndApply()
{
    // One element more than the limit, for the terminator. A result below 1 covers both an empty
    // field and a failed read.
    WCHAR body[ScheduledMessage::MaxTextLength + 1] = {};
    if (GetWindowTextW(body_, body, ARRAYSIZE(body)) < 1)
        return E_FAIL;
    if (message_->ContactCount() == 0) {
        ShowInformation(ResourceString(IDS_ERR_NO_RECIPIENTS));
        SetFocus(recipients_);
        return E_FAIL;
    }
    SYSTEMTIME picked{};
    if (DateTime_GetSystemtime(GetDlgItem(Window, IDC_SEND_TIME), &picked) != GDT_VALID)
        return E_FAIL;
    // Seconds are dropped, so a pick of 14:30:42 becomes 14:30:00. This keeps sending times on
    // whole minutes, the unit in which FindDueMessage looks for a due text.
    const DateTime time(picked.wYear, picked.wMonth, picked.wDay, picked.wHour, picked.wMinute, 0);
    if (!time.IsValid())
        return E_FAIL;
    if (const HRESULT checked = CheckTime(time); FAILED(checked)) {
        SetFocus(GetDlgItem(Window, IDC_SEND_TIME));
        return checked;
    }
    // Reached only when every check has passed. SetTime's result is not tested, since S_FALSE
    // merely says that the time stayed the same.
    message_->SetTime(time);
    return message_->SetText(body);
}

HRESULT ScheduledMessageDialog::CheckTime(const DateTime& time)
{
    // The time must be strictly ahead. At 14:30:20 a pick of 14:30 means 14:30:00 and is refused;
    // 14:31 is the earliest accepted.
    if (!(time > CurrentLocalTime())) {
        ShowInformation(ResourceString(IDS_ERR_TIME_PAST));
        return E_FAIL;
    }
    for (std::size_t i = 0; i < others_.Count(); ++i) {
        const ScheduledMessage& other = others_.At(i);
        // Without this, a stored message would collide with its own old time. A new message has an
        // empty key name, which matches no stored text, so it is compared with all of them.
        if (wcscmp(other.KeyName(), message_->KeyName()) == 0)
            continue;
        const DateTimeSpan apart = other.Time() - time;
        // The distance counts in both directions: 59 seconds before or after another text is
        // refused, exactly 60 passes.
        if (apart.IsValid() && std::labs(apart.TotalSeconds()) < MinimumSpacingSeconds) {
            WCHAR text[MessageCapacity] = {};
            const LPCWSTR format = ResourceString(IDS_ERR_TOO_CLOSE);
            // If the format string cannot be loaded, the bare number of seconds is shown.
            StringCchPrintfW(text, MessageCapacity, format ? format : u"%d", MinimumSpacingSeconds);
            ShowInformation(text);
            return E_FAIL;
        }
    }
    return S_OK;
}

void ScheduledMessageDialog::ShowInformation(LPCWSTR text)
{
    MessageBoxW(Window, text, App.MainWindow.Settings.AppTitle.get(), MB_OK | MB_ICONINFORMATION);
}

void ScheduledMessageDialog::OnInitMenuPopup(HMENU menu)
{
    // Worked out each time a menu opens, so the recipient commands need not keep the item in step
    // with the count.
    EnableMenuItem(
        menu, IDM_DELETE_ALL, MF_BYCOMMAND | (message_ && message_->ContactCount() > 0 ? MF_ENABLED : MF_GRAYED));
}

bool ScheduledMessageDialog::OnHotKey(WPARAM wParam, LPARAM lParam)
{
    if (!IsBackKeyHotKey(lParam))
        return false;
    SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
    return true;
}

void ScheduledMessageDialog::OnSize()
{
    StretchAcross(Window, {IDC_LABEL2, IDC_SEND_TIME, IDC_RECIPIENTS, IDC_TEXT});
    // Must follow the stretching, because the counter is aligned to the text field's new right
    // edge.
    AlignControls(Window, ControlEdge::Right, IDC_TEXT, {IDC_COUNTER});
}

void ScheduledMessageDialog::OnDestroy()
{
    if (!menuBar_)
        return;
    DestroyWindow(menuBar_);
    menuBar_ = nullptr;
}
