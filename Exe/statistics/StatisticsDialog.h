// The statistics dialog (610): the seven-row summary of the received or the
// sent texts of a date range. The soft-key menu switches the folder and
// chooses the range; the left soft key (or the Action key) opens the selected
// row's range dialog, detail list or feedback mail.
#pragma once

#include "app/framework/DialogBase.h"
#include "messaging/SmsFolder.h"
#include "statistics/StatisticsList.h"
#include "windows.h"

class StatisticsDialog : public DialogBase {
public:
    explicit StatisticsDialog(const Settings& settings);
    ~StatisticsDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    SmsFolder Folder() const { return folder_; }
    StatisticsList& List() { return list_; }

private:
    void OnInitDialog();
    HRESULT Prepare();
    bool OnCommand(WPARAM wParam);
    void OnOk();
    void OnInitMenuPopup(HMENU menu);
    void OnSize();
    void OnDestroy();
    void SwitchFolder(SmsFolder folder);

    StatisticsList list_;
    HWND menuBar_ = nullptr;
    SmsFolder folder_ = SmsFolder::Inbox;
};

// Runs the statistics dialog modally, owned by `owner`: IDOK or IDCANCEL as
// it ended, -1 when it could not be made.
INT_PTR RunStatisticsDialog(HWND owner);
