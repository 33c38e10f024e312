#include "app/TextEntryDialog.h"

#include "aygshell.h"
#include "strsafe.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "resources/resource.h"

TextEntryDialog::TextEntryDialog(UINT promptId, bool numeric, LPCWSTR initialText)
    : promptId_(promptId), numeric_(numeric)
{
    // A longer text is cut to what the buffer holds.
    if (initialText)
        StringCchCopyW(text_, TextCapacity, initialText);
}

TextEntryDialog::~TextEntryDialog() = default;

LRESULT TextEntryDialog::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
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
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_HOTKEY:
        if (OnHotKey(wParam, lParam))
            return 0;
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

void TextEntryDialog::OnInitDialog()
{
    MakeFullScreen(Window);
    if (FAILED(CreateMenuBar(Window, App.ResourceLibrary, IDR_MENUBAR_OKCANCEL, &menuBar_, true))) {
        EndDialog(Window, IDCANCEL);
        return;
    }
    // Until the field has a character there is nothing to confirm.
    SHEnableSoftkey(menuBar_, IDOK, FALSE, FALSE);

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
    SHEnableSoftkey(menuBar_, IDOK, FALSE, GetWindowTextLengthW(edit_) > 0);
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

bool TextEntryDialog::OnHotKey(WPARAM wParam, LPARAM lParam)
{
    if (!IsBackKeyHotKey(lParam))
        return false;
    SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
    return true;
}

void TextEntryDialog::OnDestroy()
{
    if (!menuBar_)
        return;
    DestroyWindow(menuBar_);
    menuBar_ = nullptr;
}
