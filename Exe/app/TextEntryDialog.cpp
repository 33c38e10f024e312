#include "app/TextEntryDialog.h"

#include "aygshell.h"
#include "strsafe.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "resources/resource.h"

TextEntryDialog::TextEntryDialog(UINT promptId, bool numeric, LPCWSTR initialText)
    : MenuBarDialog(IDR_MENUBAR_OKCANCEL, true), promptId_(promptId), numeric_(numeric)
{
    // A longer text is cut to what the buffer holds.
    if (initialText)
        StringCchCopyW(text_, TextCapacity, initialText);
}

TextEntryDialog::~TextEntryDialog() = default;

void TextEntryDialog::OnInitDialog()
{
    // Until the field has a character there is nothing to confirm.
    SHEnableSoftkey(MenuBar(), IDOK, FALSE, FALSE);

    SetControlsFont(Window, App.MainWindow.Settings.BoldFont.get(), {IDC_LABEL1});
    SetDlgItemTextW(Window, IDC_LABEL1, ResourceString(promptId_));

    edit_ = GetDlgItem(Window, IDC_TEXT);
    SendMessageW(edit_, EM_LIMITTEXT, TextCapacity, 0);
    if (numeric_)
        SendMessageW(edit_, EM_SETINPUTMODE, 0, EIM_NUMBERS);
    // The field reports the change, which enables OK for a non-empty text.
    SetWindowTextW(edit_, text_);
}

bool TextEntryDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDC_TEXT:
        if (HIWORD(wParam) != EN_CHANGE)
            return false;
        OnTextChanged();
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

void TextEntryDialog::OnTextChanged()
{
    SHEnableSoftkey(MenuBar(), IDOK, FALSE, GetWindowTextLengthW(edit_) > 0);
}

void TextEntryDialog::OnOk()
{
    // The buffer changes only when the dialog ends with OK.
    WCHAR entered[TextCapacity] = {};
    if (GetWindowTextW(edit_, entered, TextCapacity) < 1) {
        SetFocus(edit_);
        return;
    }
    StringCchCopyW(text_, TextCapacity, entered);
    EndDialog(Window, IDOK);
}

void TextEntryDialog::OnSize()
{
    StretchAcross(Window, {IDC_LABEL1, IDC_TEXT});
}
