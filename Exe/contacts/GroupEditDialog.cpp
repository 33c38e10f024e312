/*
 * Runs the dialog that edits a group's name and members. InitControls fills the name field and the
 * list, and the commands then work on the caller's group_ directly. Members change in the group at
 * once, while the name is stored only by OnDone, so cancelling drops a typed name but not a member
 * change. The list is a view of the group: each command changes the group first and then brings
 * the list into line.
 */
#include "contacts/GroupEditDialog.h"

#include "app/AppGlobals.h"
#include "app/UtilityLibrary.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "contacts/ContactGroup.h"
#include "resources/resource.h"

namespace {

// Characters of the name field with the terminator.
constexpr int NameCapacity = ContactGroup::NameLength + 1;

}  // namespace

GroupEditDialog::GroupEditDialog(ContactGroup* group) : MenuBarDialog(IDR_MENUBAR_GROUP_EDIT, true), group_(group)
{
}

GroupEditDialog::~GroupEditDialog() = default;

// The base class sees each message first, and what it handled goes no further. For the rest,
// handled is set in advance and taken back after the switch, so a case that returns counts as
// handled and one that breaks does not.
LRESULT GroupEditDialog::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT unhandled = MenuBarDialog::ProcessMessage(window, message, wParam, lParam, handled);
    if (handled)
        return unhandled;
    handled = true;
    switch (message) {
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_ACTIVATE:
        // This call and the one for WM_SETTINGCHANGE share activation_, in which the shell keeps
        // its state between messages, so it has to live as long as the dialog.
        SHHandleWMActivate(Window, wParam, lParam, &activation_, 0);
        return 0;
    case WM_SETTINGCHANGE:
        SHHandleWMSettingChange(Window, wParam, lParam, &activation_);
        return 0;
    case WM_NOTIFY:
        if (OnNotify(reinterpret_cast<const NMHDR*>(lParam)))
            return 0;
        break;
    default:
        break;
    }
    handled = false;
    return unhandled;
}

void GroupEditDialog::OnInitDialog()
{
    // The command and menu handlers use group_ without testing it, so the dialog ends here when
    // there is none.
    if (!group_ || FAILED(InitControls())) {
        EndDialog(Window, IDCANCEL);
        return;
    }
    // A stored group without members was opened to get some: the chooser
    // comes at once, and a chosen contact confirms the editor.
    if (group_->KeyName()[0] != 0 && group_->ContactCount() == 0 && SUCCEEDED(OnAddContact()))
        SendMessageW(Window, WM_COMMAND, IDOK, 0);
}

// The order matters: the Done key is disabled before the name is set, because setting it can
// enable the key again through OnNameChanged, which reads nameField_. The list must be attached
// and the session open before FillList, which needs both.
HRESULT GroupEditDialog::InitControls()
{
    activation_ = SHACTIVATEINFO{};
    activation_.cbSize = sizeof(activation_);
    // Until the field has a name there is nothing to confirm.
    SHEnableSoftkey(MenuBar(), IDOK, FALSE, FALSE);

    nameField_ = GetDlgItem(Window, IDC_GROUP_NAME);
    if (!nameField_)
        return E_FAIL;
    // The limit of 25 characters, with the terminator, matches the 26 that OnDone reads.
    SendMessageW(nameField_, EM_LIMITTEXT, ContactGroup::NameLength, 0);
    SetControlsFont(Window, App.MainWindow.Settings.BoldFont.get(), {IDC_LABEL1, IDC_LABEL2});
    // The field reports the change, which enables Done for a name.
    SetWindowTextW(nameField_, group_->Text() ? group_->Text() : u"");

    HRESULT result = contacts_.AttachListControl(GetDlgItem(Window, IDC_LIST));
    if (FAILED(result))
        return result;
    result = contacts_.Session.Open(Window);
    if (FAILED(result))
        return result;
    return contacts_.FillList(group_, nullptr);
}

bool GroupEditDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDC_GROUP_NAME:
        if (HIWORD(wParam) != EN_CHANGE)
            return false;
        OnNameChanged();
        return true;
    case IDOK:
        OnDone();
        return true;
    case IDCANCEL:
        EndDialog(Window, IDCANCEL);
        return true;
    case IDM_NEW:
        OnAddContact();
        return true;
    case IDM_DELETE:
        OnRemoveContact();
        return true;
    case IDM_DELETE_ALL:
        OnRemoveAll();
        return true;
    default:
        return false;
    }
}

void GroupEditDialog::OnNameChanged()
{
    SHEnableSoftkey(MenuBar(), IDOK, FALSE, GetWindowTextLengthW(nameField_) > 0);
}

void GroupEditDialog::OnDone()
{
    WCHAR name[NameCapacity] = {};
    // An empty name keeps the dialog open and returns the user to the field.
    if (GetWindowTextW(nameField_, name, NameCapacity) < 1) {
        SetFocus(nameField_);
        return;
    }
    group_->SetText(name);
    EndDialog(Window, IDOK);
}

// The result tells OnInitDialog whether a contact was chosen and added; a cancelled chooser must
// therefore come back as a failure.
HRESULT GroupEditDialog::OnAddContact()
{
    DWORD id = 0;
    HRESULT result = ChooseContactId(Window, &id);
    if (SUCCEEDED(result))
        result = group_->AddContact(id);
    if (SUCCEEDED(result)) {
        // The refill selects the first item, so the added contact is selected afterwards by its
        // name.
        contacts_.FillList(group_, nullptr);
        OwnedBstr name;
        if (SUCCEEDED(contacts_.Session.ContactName(id, name)))
            contacts_.SelectItemByLabel(name.get());
    }
    SetFocus(contacts_.ListWindow);
    return result;
}

HRESULT GroupEditDialog::OnRemoveContact()
{
    const int index = contacts_.GetSelectedIndex();
    if (index < 0)
        return E_FAIL;
    // The item data is the contact id that FillList stored. The item is deleted only once the
    // group has let the member go, so the two stay in step.
    const HRESULT removed = group_->RemoveContact(static_cast<DWORD>(contacts_.GetItemData(index)));
    if (FAILED(removed))
        return removed;
    ListView_DeleteItem(contacts_.ListWindow, index);
    return S_OK;
}

HRESULT GroupEditDialog::OnRemoveAll()
{
    const HRESULT cleared = group_->ClearContacts();
    if (FAILED(cleared))
        return cleared;
    return contacts_.FillList(group_, nullptr);
}

void GroupEditDialog::OnInitMenuPopup(HMENU menu)
{
    contacts_.EnableForSelection(menu, {IDM_DELETE});
    // Asks the group and not the list, because members whose names cannot be read are missing from
    // the list but can still be removed this way.
    EnableMenuItem(menu, IDM_DELETE_ALL, MF_BYCOMMAND | (group_->ContactCount() == 0 ? MF_GRAYED : MF_ENABLED));
}

void GroupEditDialog::OnSize()
{
    StretchAcross(Window, {IDC_LABEL1, IDC_LABEL2, IDC_GROUP_NAME, IDC_LIST});
    StretchToBottom(Window, IDC_LIST);
    // The template's list was stretched by the first WM_SIZE, before it was
    // attached; once attached it keeps that size and so gets no WM_SIZE that
    // would size its one column, which shows the names. Sized here instead.
    if (!contacts_.ListWindow)
        return;
    RECT client{};
    GetClientRect(contacts_.ListWindow, &client);
    // The client area starts at 0, so its right edge is its width: with 230 pixels the column gets
    // 230.
    ListView_SetColumnWidth(contacts_.ListWindow, 0, client.right);
}

bool GroupEditDialog::OnNotify(const NMHDR* notification)
{
    if (!notification || notification->idFrom != IDC_LIST)
        return false;
    // Whatever the list makes of it, its notification counts as handled and is answered with 0.
    contacts_.HandleNotify(notification);
    return true;
}
