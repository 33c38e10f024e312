/*
 * Ties the list's rows to the Rows table by position: FillList inserts row i from Rows[i], and
 * DrawItem and OnItemActivated use the item index to find the same entry again. FillList must
 * succeed before rows are drawn, since it also loads the icons.
 */
#include "backup/BackupMenuList.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/WindowMessages.h"
#include "resources/resource.h"

namespace {

struct Row {
    BackupOperation operation;
    UINT titleId;
    UINT descriptionId;
    UINT iconId;
};

// The position here is the row's index on screen. The operation travels as item data, so the rows
// can be reordered without changing the enum's values.
constexpr Row Rows[BackupMenuList::RowCount] = {
    {BackupOperation::Backup, IDS_OP_BACKUP, IDS_OP_BACKUP_DESC, IDI_BACKUP},
    {BackupOperation::Restore, IDS_OP_RESTORE, IDS_OP_RESTORE_DESC, IDI_RESTORE},
    {BackupOperation::Export, IDS_OP_EXPORT, IDS_OP_EXPORT_DESC, IDI_EXPORT},
};

}  // namespace

BackupMenuList::~BackupMenuList() = default;

HRESULT BackupMenuList::FillList()
{
    // All icons are loaded before the first row goes in, so a missing icon leaves the list empty
    // rather than half filled.
    for (int i = 0; i < RowCount; ++i) {
        const HANDLE image = LoadImageW(App.ResourceLibrary, MAKEINTRESOURCEW(Rows[i].iconId), IMAGE_ICON, IconWidth,
            IconHeight, LR_DEFAULTCOLOR);
        // The holder takes ownership of the icon.
        icons_[i].reset(static_cast<HICON>(image));
        if (!icons_[i])
            return E_FAIL;
    }
    for (int i = 0; i < RowCount; ++i) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        item.lParam = static_cast<LPARAM>(Rows[i].operation);
        if (ListView_InsertItem(ListWindow, &item) < 0)
            return E_FAIL;
    }
    SelectItem(0);
    return S_OK;
}

HRESULT BackupMenuList::DrawItem(const DRAWITEMSTRUCT* request)
{
    if (!request)
        return E_OUTOFMEMORY;
    // itemID is unsigned, so an item of -1 becomes the largest value and is refused before it can
    // index Rows.
    if (request->itemID >= static_cast<UINT>(RowCount))
        return E_FAIL;
    const Row& row = Rows[request->itemID];
    return DrawTwoLineItem(request, ResourceString(row.titleId), ResourceString(row.descriptionId),
        icons_[request->itemID].get(), false);
}

HRESULT BackupMenuList::OnItemActivated(int index)
{
    if (index < 0 || index >= RowCount)
        return E_FAIL;
    // Posted: the operation runs its own dialogs, which must not start
    // inside the list's notification.
    return PostMessageW(GetParent(ListWindow), BackupItemMessage, static_cast<WPARAM>(index), 0) ? S_OK : E_FAIL;
}
