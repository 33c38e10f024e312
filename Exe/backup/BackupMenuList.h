// The three rows of the backup dialog: Backup, Restore and Export, each with
// its icon, title and description. A row's item data is its BackupOperation.
// Activating a row posts BackupItemMessage with the row's index to the
// dialog, which runs the operation once the list's notification is done.
#pragma once

#include <array>

#include "app/framework/GdiHolders.h"
#include "app/framework/OwnerDrawListView.h"
#include "backup/BackupOperation.h"

class BackupMenuList : public OwnerDrawListView {
public:
    static constexpr int RowCount = 3;

    BackupMenuList() = default;
    ~BackupMenuList() override;

    HRESULT OnItemActivated(int index) override;
    HRESULT DrawItem(const DRAWITEMSTRUCT* request) override;

    // Loads the icons at the list's icon size and inserts the three rows,
    // selecting the first. E_FAIL when an icon or a row cannot be made.
    HRESULT FillList();

private:
    std::array<IconHolder, RowCount> icons_;
};
