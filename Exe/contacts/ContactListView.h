// The group editor's member list (control 650 of dialog 602): one item per
// member the contacts application still knows, labelled with the contact's
// display name and carrying its object id. The template's control draws the
// labels itself, so the view draws nothing and activating an item does
// nothing.
#pragma once

#include "app/framework/OwnerDrawListView.h"
#include "contacts/ContactsSession.h"
#include "windows.h"

class ContactGroup;

class ContactListView : public OwnerDrawListView {
public:
    ContactListView();
    ~ContactListView() override;

    // E_NOTIMPL: nothing happens.
    HRESULT OnItemActivated(int index) override;
    // E_NOTIMPL: the control draws its labels.
    HRESULT DrawItem(const DRAWITEMSTRUCT* request) override;

    // Puts the group's members into the list, each at the top, and selects
    // the item labelled `select` (or the first without one). Members whose
    // name cannot be read are left out. E_INVALIDARG without a group, E_FAIL
    // when the list refuses to be emptied.
    HRESULT FillList(const ContactGroup* group, LPCWSTR select);

    // The session the names are read through, logged on with the dialog.
    ContactsSession Session;
};
