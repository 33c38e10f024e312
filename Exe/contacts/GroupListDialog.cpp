/*
 * Every message goes through the base class first, then the list's owner handler, and what that
 * leaves reaches the switch, where commands become calls on the selected ContactGroup. The list
 * view owns the groups it shows; the handlers only borrow pointers to them. A new group is edited
 * as a local object and read back by a full refill, while an existing one is edited in place and
 * its row repainted.
 */
#include "contacts/GroupListDialog.h"

#include "app/AppGlobals.h"
#include "app/WindowMessages.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "app/framework/ListOwnerMessages.h"
#include "app/framework/PlatformType.h"
#include "resources/resource.h"

GroupListDialog::GroupListDialog() = default;

GroupListDialog::~GroupListDialog() = default;

LRESULT GroupListDialog::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The base's answer is kept aside: a message that nothing below takes returns this result with
    // the base's own handled flag.
    const LRESULT unhandled = DialogBase::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    handled = true;
    if (LRESULT result = 0; HandleListOwnerMessage(groups_, IDC_LIST, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 0;
    case WM_COMMAND:
        if (OnCommand(wParam))
            return 0;
        break;
    // Arrives from OnItemActivated after a successful send, and closes the dialog also when a row
    // was activated without OnSend.
    case GroupSentMessage:
        EndDialog(Window, IDOK);
        return 0;
    case WM_INITMENUPOPUP:
        groups_.EnableForSelection(reinterpret_cast<HMENU>(wParam), {IDM_EDIT, IDM_DELETE});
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

void GroupListDialog::OnInitDialog()
{
    if (FAILED(InitControls())) {
        EndDialog(Window, IDCANCEL);
        return;
    }
    // The row count means something here only because InitControls has already filled the list.
    if (App.MainWindow.Settings.SampleGrp || ListView_GetItemCount(groups_.ListWindow) != 0)
        return;
    // Whether they could be made shows in the list; nothing more to tell.
    CreateSampleGroups([this] { return groups_.FillList(nullptr); });
}

HRESULT GroupListDialog::InitControls()
{
    MakeFullScreen(Window);
    // The list has no field to type in: Back keeps its shell meaning.
    HRESULT result = CreateMenuBar(Window, App.ResourceLibrary, IDR_MENUBAR_GROUPS, &menuBar_, false);
    if (FAILED(result))
        return result;
    // The control is made before the fill, since FillList sends its messages to ListWindow.
    result = groups_.CreateListControl(Window, IDC_LIST, LVS_SORTASCENDING);
    if (FAILED(result))
        return result;
    return groups_.FillList(nullptr);
}

bool GroupListDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        OnSend();
        return true;
    case IDCANCEL:
        EndDialog(Window, IDCANCEL);
        return true;
    case IDM_NEW:
        OnNewGroup();
        return true;
    case IDM_EDIT:
        OnEditGroup();
        return true;
    case IDM_DELETE:
        OnDeleteGroup();
        return true;
    default:
        return false;
    }
}

void GroupListDialog::OnSend()
{
    // The Pocket PC's OK button only closes the list.
    if (GetPlatformType() == PlatformPocketPC) {
        EndDialog(Window, IDOK);
        return;
    }
    // A negative index, a failed send or a group without members stops here and leaves the list
    // open.
    if (FAILED(groups_.OnItemActivated(groups_.GetSelectedIndex())))
        return;
    EndDialog(Window, IDOK);
}

HRESULT GroupListDialog::OnNewGroup()
{
    // The list shows freshly loaded groups, so this one goes after the edit.
    ContactGroup group;
    const HRESULT edited = group.Edit(Window);
    if (FAILED(edited))
        return edited;
    // The name finds the new row after the reload; a group whose text was never set gives null,
    // which selects the first row.
    return groups_.FillList(group.Text());
}

HRESULT GroupListDialog::OnEditGroup()
{
    ContactGroup* group = groups_.GroupAt(groups_.GetSelectedIndex());
    if (!group)
        return E_FAIL;
    const HRESULT edited = group->Edit(Window);
    // The row shows the group object, changed or not.
    InvalidateRect(groups_.ListWindow, nullptr, TRUE);
    return edited;
}

HRESULT GroupListDialog::OnDeleteGroup()
{
    const int index = groups_.GetSelectedIndex();
    ContactGroup* group = groups_.GroupAt(index);
    if (!group)
        return E_FAIL;
    // The stored group goes first, so that a failed deletion leaves its row in place.
    const HRESULT deleted = group->Delete();
    if (FAILED(deleted))
        return deleted;
    ListView_DeleteItem(groups_.ListWindow, index);
    groups_.SelectItem(0);
    return S_OK;
}

void GroupListDialog::OnSize()
{
    // A size message can come before the control exists.
    if (groups_.ListWindow)
        LayoutControl(Window, IDC_LIST, LayoutMode::Fill);
}

void GroupListDialog::OnDestroy()
{
    if (!menuBar_)
        return;
    DestroyWindow(menuBar_);
    menuBar_ = nullptr;
}
