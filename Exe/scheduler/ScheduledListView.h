// The list of the scheduled-texts dialog: each row shows when the text goes
// out and the text itself; texts whose time has passed are struck out and,
// when not selected, grey. Rows point at messages of the dialog's list, which
// owns them.
#pragma once

#include "app/framework/GdiHolders.h"
#include "app/framework/OwnerDrawListView.h"
#include "windows.h"

class ScheduledMessage;
class ScheduledMessageList;

class ScheduledListView : public OwnerDrawListView {
public:
    ScheduledListView();
    ~ScheduledListView() override;

    // Tells the parent (ScheduledItemMessage, the index as wParam); the
    // parent's answer.
    HRESULT OnItemActivated(int index) override;
    HRESULT DrawItem(const DRAWITEMSTRUCT* request) override;

    // One row per message, latest first; then the row of the message with
    // that key name is selected (none when no row has it), or the first row
    // without a key name. E_FAIL when the list refuses a row.
    HRESULT FillList(const ScheduledMessageList& messages, LPCWSTR selectKeyName);

    // The message of the selected row; null when none is selected or the
    // row has no message.
    ScheduledMessage* SelectedMessage() const;
    int ItemCount() const;

private:
    // The row icon at the list's icon size, once.
    void LoadRowIcon();
    void SelectByKeyName(LPCWSTR keyName);

    IconHolder icon_;
};
