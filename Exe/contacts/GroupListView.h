// The group list (control 650 of dialog 601): one row per stored group with
// the group icon, the name in bold and the member count under it; the
// control keeps the rows sorted by name. Activating a row opens the text
// composer addressed to the group, or the editor when it has no members.
#pragma once

#include "app/framework/GdiHolders.h"
#include "app/framework/OwnerDrawListView.h"
#include "contacts/ContactGroupList.h"
#include "windows.h"

class GroupListView : public OwnerDrawListView {
public:
    GroupListView();
    ~GroupListView() override;

    // A group without members: the editor, owned by the list, then E_ABORT
    // (the dialog stays). Otherwise SendToGroup, and on success the dialog
    // is told to end. E_FAIL for a negative index, E_OUTOFMEMORY for an item
    // without a group.
    HRESULT OnItemActivated(int index) override;
    HRESULT DrawItem(const DRAWITEMSTRUCT* request) override;

    // Loads the groups again and shows them, selecting the row labelled
    // `select` (or the first without one). E_FAIL when the list refuses a
    // deletion or an insertion.
    HRESULT FillList(LPCWSTR select);

    // The group of that row; null for none.
    ContactGroup* GroupAt(int index) const;

private:
    ContactGroupList groups_;
    // Loaded on the first fill at the list's icon size.
    IconHolder icon_;
};
