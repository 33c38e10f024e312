/*
 * Fills the controls from the shared settings record and copies them back on OK. RunSettingsDialog
 * binds the dialog to the main window's record, runs it modally and saves only after IDOK, so the
 * dialog itself never touches the registry.
 */
#include "app/SettingsDialog.h"

#include "app/AppGlobals.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "app/framework/ModalDialog.h"
#include "resources/resource.h"

namespace {

// The number field is read with at most 255 characters and the terminator.
constexpr int NumberCapacity = 256;

}  // namespace

SettingsDialog::SettingsDialog(::Settings& settings) : MenuBarDialog(IDR_MENUBAR_OKCANCEL, true), settings_(settings)
{
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::OnInitDialog()
{
    SetControlsFont(Window, settings_.BoldFont.get(), {IDC_LABEL1});
    CheckDlgButton(Window, IDC_AUTOEXIT, settings_.AutoExit ? BST_CHECKED : BST_UNCHECKED);
    // MyNumber is null until a number has been read or entered; the field then starts empty.
    SetDlgItemTextW(Window, IDC_NUMBER, settings_.MyNumber ? settings_.MyNumber.get() : u"");
    SendDlgItemMessageW(Window, IDC_NUMBER, EM_SETINPUTMODE, 0, EIM_NUMBERS);
}

bool SettingsDialog::OnCommand(WPARAM wParam)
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

void SettingsDialog::OnOk()
{
    settings_.AutoExit = IsDlgButtonChecked(Window, IDC_AUTOEXIT) == BST_CHECKED ? TRUE : FALSE;
    // Longer input is cut to 255 characters, which stays within the 256 that LoadSettings has room
    // to read back.
    WCHAR number[NumberCapacity] = {};
    GetDlgItemTextW(Window, IDC_NUMBER, number, NumberCapacity);
    // An empty field stores an empty number, which the own-number feature
    // asks for again. Without the copy the dialog stays open.
    if (FAILED(settings_.SetMyNumber(number)))
        return;
    EndDialog(Window, IDOK);
}

void SettingsDialog::OnSize()
{
    StretchAcross(Window, {IDC_AUTOEXIT, IDC_LABEL1, IDC_NUMBER});
}

HRESULT RunSettingsDialog(HWND owner)
{
    ::Settings& settings = App.MainWindow.Settings;
    SettingsDialog dialog(settings);
    if (RunModalDialog(owner, IDD_SETTINGS, dialog) != IDOK)
        return E_FAIL;
    // In a hidden run this gives S_OK without writing the key.
    return settings.SaveSettings();
}
