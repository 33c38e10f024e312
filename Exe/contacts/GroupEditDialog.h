// Dialog 602, the group editor: the group's name (at most 25 characters) and
// its members, picked with the platform's contact chooser. Every change is
// made on the group object at once; ContactGroup::Edit saves it after the
// dialog was confirmed with Done and only when the group is modified.
//
// Done is greyed while the name field is empty. A stored group without
// members opens the contact chooser at once, and choosing a contact confirms
// the editor.
#pragma once

#include "app/framework/MenuBarDialog.h"
#include "contacts/ContactListView.h"
#include "windows.h"
#include "aygshell.h"

class ContactGroup;

class GroupEditDialog : public MenuBarDialog {
public:
    // The group stays the caller's.
    explicit GroupEditDialog(ContactGroup* group);
    ~GroupEditDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void OnInitDialog() override;
    HRESULT InitControls();
    bool OnCommand(WPARAM wParam) override;
    void OnSize() override;
    void OnNameChanged();
    void OnDone();
    HRESULT OnAddContact();
    HRESULT OnRemoveContact();
    HRESULT OnRemoveAll();
    void OnInitMenuPopup(HMENU menu);
    bool OnNotify(const NMHDR* notification);

    ContactGroup* group_;
    SHACTIVATEINFO activation_{};
    HWND nameField_ = nullptr;
    ContactListView contacts_;
};
