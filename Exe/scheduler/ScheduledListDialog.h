// Dialog 608: every scheduled text, latest first, with New, Delete and
// Delete all; the Action key on a row edits it. After every change the
// scheduler registers the wake-up for the next text. While the dialog shows,
// a change of the device's time value redraws the rows, so that texts whose
// time has passed are struck out.
#pragma once

#include "regext.h"

#include "app/framework/DialogBase.h"
#include "scheduler/ScheduledListView.h"
#include "scheduler/ScheduledMessageList.h"
#include "windows.h"

class ScheduledListDialog : public DialogBase {
public:
    // Texts the list holds at most, past ones included.
    static constexpr int MaxMessages = 10;

    ScheduledListDialog();
    ~ScheduledListDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void OnInitDialog();
    HRESULT Initialize();
    // False for the commands the dialog leaves to the platform.
    bool OnCommand(WPARAM wParam);
    HRESULT OnNew();
    HRESULT OnEdit();
    HRESULT OnDelete();
    HRESULT OnDeleteAll();
    // Registers the next wake-up and refills the list (the reload replaced
    // every message the rows pointed at); the registration's result.
    HRESULT Reschedule(LPCWSTR selectKeyName);
    void OnInitMenuPopup(HMENU menu);
    void OnSize();
    void OnDestroy();

    ScheduledListView listView_;
    ScheduledMessageList messages_;
    HWND menuBar_ = nullptr;
    HREGNOTIFY timeNotification_ = nullptr;
};

// Runs the dialog owned by the window; the dialog's result.
INT_PTR RunScheduledListDialog(HWND owner);
