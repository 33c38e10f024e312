/*
 * Shows the members of a group by name. FillList empties the control, then reads each name through
 * Session, which must be open by then, and stores the contact id with the item so that the group
 * editor can tell which member is selected.
 */
#include "contacts/ContactListView.h"

#include "app/ResourceString.h"
#include "app/framework/WaitCursor.h"
#include "contacts/ContactGroup.h"
#include "resources/resource.h"

ContactListView::ContactListView()
{
    SmallIcons = true;
    SetEmptyText(ResourceString(IDS_GROUP_CONTACTS_EMPTY));
}

ContactListView::~ContactListView() = default;

HRESULT ContactListView::OnItemActivated(int)
{
    return E_NOTIMPL;
}

HRESULT ContactListView::DrawItem(const DRAWITEMSTRUCT*)
{
    return E_NOTIMPL;
}

HRESULT ContactListView::FillList(const ContactGroup* group, LPCWSTR select)
{
    const WaitCursor waiting;
    if (!group)
        return E_INVALIDARG;
    // Redrawing is off while the list is rebuilt, to avoid flicker; each way out from here has to
    // turn it on again.
    SendMessageW(ListWindow, WM_SETREDRAW, FALSE, 0);
    if (!ListView_DeleteAllItems(ListWindow)) {
        SendMessageW(ListWindow, WM_SETREDRAW, TRUE, 0);
        return E_FAIL;
    }
    for (std::size_t i = 0; i < group->ContactCount(); ++i) {
        const DWORD id = group->ContactAt(i);
        OwnedBstr name;
        if (FAILED(Session.ContactName(id, name)))
            continue;
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        // Inserting at 0 puts later members above earlier ones, unless the control sorts its
        // items.
        item.iItem = 0;
        item.pszText = name.get();
        item.iImage = 0;
        item.lParam = static_cast<LPARAM>(id);
        ListView_InsertItem(ListWindow, &item);
    }
    SendMessageW(ListWindow, WM_SETREDRAW, TRUE, 0);
    if (select) {
        SelectItemByLabel(select);
        return S_OK;
    }
    SelectItem(0);
    return S_OK;
}
