#include "missedcall/MissedCallOptionsDialog.h"

#include <iterator>

#include "app/AppGlobals.h"
#include "app/UtilityLibrary.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "app/framework/ModalDialog.h"
#include "resources/resource.h"

MissedCallOptionsDialog::MissedCallOptionsDialog(::Settings& settings)
    : MenuBarDialog(IDR_MENUBAR_OKCANCEL, true), settings_(settings)
{
}

MissedCallOptionsDialog::~MissedCallOptionsDialog() = default;

int MissedCallOptionsDialog::DelayIndex(DWORD seconds)
{
    for (int i = 0; i < static_cast<int>(std::size(DelaySeconds)); ++i) {
        if (DelaySeconds[i] == seconds)
            return i;
    }
    return -1;
}

void MissedCallOptionsDialog::OnInitDialog()
{
    SetControlsFont(Window, settings_.BoldFont.get(), {IDC_LABEL1, IDC_LABEL2});

    modeList_ = GetDlgItem(Window, IDC_MODE);
    delayList_ = GetDlgItem(Window, IDC_DELAY);
    // The mode's entry is its index; a stored mode the list does not have
    // selects nothing.
    FillListFromStringTable(
        modeList_, App.ResourceLibrary, IDS_MODE_ALL, IDS_MODE_CONTACTS, static_cast<int>(settings_.ARMode));
    FillListFromStringTable(delayList_, App.ResourceLibrary, IDS_DELAY_5, IDS_DELAY_NONE, DelayIndex(settings_.ARWarn));
}

bool MissedCallOptionsDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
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

void MissedCallOptionsDialog::OnOk()
{
    // Without a chosen mode the stored one stays: taking the list's "no
    // selection" as a mode would store a number that means nothing.
    const LRESULT mode = SendMessageW(modeList_, LB_GETCURSEL, 0, 0);
    if (mode != LB_ERR)
        settings_.ARMode = static_cast<DWORD>(mode);

    const LRESULT delay = SendMessageW(delayList_, LB_GETCURSEL, 0, 0);
    if (delay < 0 || delay >= static_cast<LRESULT>(std::size(DelaySeconds))) {
        SetFocus(delayList_);
        return;
    }
    settings_.ARWarn = DelaySeconds[delay];
    EndDialog(Window, IDOK);
}

void MissedCallOptionsDialog::OnSize()
{
    StretchAcross(Window, {IDC_LABEL1, IDC_LABEL2, IDC_MODE, IDC_DELAY});
    // The spinners' arrows follow their lists to the new right edge. The
    // first size comes while the dialog is made full screen, before the
    // list handles are kept.
    SendDlgItemMessageW(Window, IDC_MODE_SPIN, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(Window, IDC_MODE)), 0);
    SendDlgItemMessageW(
        Window, IDC_DELAY_SPIN, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(Window, IDC_DELAY)), 0);
}

HRESULT RunMissedCallOptions(HWND owner)
{
    MissedCallOptionsDialog dialog(App.MainWindow.Settings);
    return RunModalDialog(owner, IDD_REPLY_OPTIONS, dialog) == IDOK ? S_OK : E_FAIL;
}
