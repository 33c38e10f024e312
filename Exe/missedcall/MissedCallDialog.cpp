#include "missedcall/MissedCallDialog.h"

#include "pimstore.h"
#include "regext.h"
#include "strsafe.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "messaging/SmsStore.h"
#include "resources/resource.h"

namespace {

// What the phone records about the last incoming call.
constexpr LPCWSTR PhoneStatePath = u"System\\State\\Phone";
constexpr LPCWSTR CallerOidValue = u"Last Incoming Caller OID";
constexpr LPCWSTR CallerNameValue = u"Last Incoming Caller Name";
constexpr LPCWSTR CallerPropertyValue = u"Last Incoming Caller PropID";
constexpr LPCWSTR CallerNumberValue = u"Last Incoming Caller Number";

// ARMode 0: callers who are not contacts get a reply too.
constexpr DWORD ReplyToEveryCaller = 0;

constexpr COLORREF CallerColor = RGB(0, 128, 192);
constexpr COLORREF CountdownColor = RGB(255, 128, 0);

}  // namespace

MissedCallDialog::MissedCallDialog(const ::Settings& settings)
    : settings_(settings), warningSeconds_(settings.ARWarn), windowBrush_(CreateSolidBrush(GetSysColor(COLOR_WINDOW)))
{
}

MissedCallDialog::~MissedCallDialog() = default;

LRESULT MissedCallDialog::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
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
    case WM_TIMER:
        if (wParam != CountdownTimerId)
            break;
        OnTimer(wParam);
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_CTLCOLORSTATIC:
        if (const HBRUSH brush = OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    handled = baseHandled;
    return unhandled;
}

void MissedCallDialog::OnInitDialog()
{
    if (!settings_.AREnable) {
        EndDialog(Window, IDCANCEL);
        return;
    }
    MakeFullScreen(Window);
    if (FAILED(ReadCaller())) {
        EndDialog(Window, IDCANCEL);
        return;
    }
    // Without a warning period the reply goes out before the dialog shows.
    if (warningSeconds_ == 0) {
        SendMessageW(Window, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        return;
    }

    CreateMenuBar(Window, App.ResourceLibrary, IDR_MENUBAR_REPLY, &menuBar_, false);
    ShowCountdown();
    SetControlsFont(Window, settings_.BoldFont.get(), {IDC_LABEL2, IDC_CALLER, IDC_COUNTDOWN});

    // A missed call may come while the user is in another program: the
    // countdown must be seen, so the dialog comes to the front and stays on
    // top of everything while it counts.
    SetForegroundWindow(Window);
    SetWindowPos(Window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    if (!SetTimer(Window, CountdownTimerId, CountdownPeriodMs, nullptr))
        EndDialog(Window, IDCANCEL);
}

bool MissedCallDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        // Whatever the send reported, the reply has been dealt with; a
        // failure is not shown to anyone.
        SendReply();
        EndDialog(Window, IDOK);
        return true;
    case IDCANCEL:
        EndDialog(Window, IDCANCEL);
        return true;
    default:
        return false;
    }
}

void MissedCallDialog::OnTimer(WPARAM timerId)
{
    ++elapsedSeconds_;
    if (elapsedSeconds_ < warningSeconds_) {
        ShowCountdown();
        return;
    }
    KillTimer(Window, timerId);
    SendMessageW(Window, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
}

void MissedCallDialog::OnSize()
{
    StretchAcross(Window, {IDC_LABEL3, IDC_CALLER, IDC_COUNTDOWN});
}

HBRUSH MissedCallDialog::OnControlColor(HDC dc, HWND control)
{
    const int id = GetDlgCtrlID(control);
    if (id != IDC_CALLER && id != IDC_COUNTDOWN)
        return nullptr;
    SetTextColor(dc, id == IDC_CALLER ? CallerColor : CountdownColor);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return windowBrush_ ? windowBrush_.get() : GetSysColorBrush(COLOR_WINDOW);
}

void MissedCallDialog::OnDestroy()
{
    KillTimer(Window, CountdownTimerId);
    if (!menuBar_)
        return;
    DestroyWindow(menuBar_);
    menuBar_ = nullptr;
}

HRESULT MissedCallDialog::ReadCaller()
{
    // A caller whose object id cannot be read counts as not a contact.
    DWORD oid = 0;
    if (SUCCEEDED(RegistryGetDWORD(HKEY_LOCAL_MACHINE, PhoneStatePath, CallerOidValue, &oid)))
        callerIsContact_ = oid != 0;

    if (callerIsContact_) {
        HRESULT result = RegistryGetString(HKEY_LOCAL_MACHINE, PhoneStatePath, CallerNameValue, callerName_, NameCapacity);
        if (FAILED(result))
            return result;
        DWORD property = 0;
        result = RegistryGetDWORD(HKEY_LOCAL_MACHINE, PhoneStatePath, CallerPropertyValue, &property);
        if (FAILED(result))
            return result;
        // A contact is answered only on its mobile number: a call from a
        // home or office line cannot take a text.
        if (property != PIMPR_MOBILE_TELEPHONE_NUMBER)
            return E_FAIL;
    } else if (settings_.ARMode != ReplyToEveryCaller) {
        return E_FAIL;
    }

    const HRESULT result =
        RegistryGetString(HKEY_LOCAL_MACHINE, PhoneStatePath, CallerNumberValue, callerNumber_, NumberCapacity);
    if (FAILED(result))
        return result;
    // A withheld number leaves nobody to answer: counting down to a reply
    // that cannot be sent would only mislead the user.
    if (!callerNumber_[0])
        return E_FAIL;
    SetDlgItemTextW(Window, IDC_CALLER, callerIsContact_ ? callerName_ : callerNumber_);
    return S_OK;
}

void MissedCallDialog::ShowCountdown()
{
    WCHAR text[128] = {};
    const LPCWSTR format = ResourceString(IDS_REPLY_COUNTDOWN);
    if (!format)
        return;
    const int remaining = static_cast<int>(warningSeconds_ - elapsedSeconds_);
    StringCchPrintfW(text, ARRAYSIZE(text), format, remaining);
    SetDlgItemTextW(Window, IDC_COUNTDOWN, text);
}

HRESULT MissedCallDialog::SendReply()
{
    SmsStore store(settings_);
    HRESULT result = store.Open();
    if (SUCCEEDED(result))
        result = store.Send(callerIsContact_ ? callerName_ : u"", callerNumber_, settings_.ARMsg.get());
    store.Close();
    return result;
}
