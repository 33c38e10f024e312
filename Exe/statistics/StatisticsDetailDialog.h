// The detail dialog (615): one of the statistics' three tables as a list
// sorted by count. It shows only when there is something to list.
#pragma once

#include "app/framework/MenuBarDialog.h"
#include "statistics/MessageStatistics.h"
#include "statistics/StatisticsDetailList.h"
#include "windows.h"

class StatisticsDetailDialog : public MenuBarDialog {
public:
    // The statistics outlive the dialog, which only reads them.
    StatisticsDetailDialog(const MessageStatistics& statistics, DetailMode mode);
    ~StatisticsDetailDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // The list was filled and the dialog shown.
    bool Shown() const { return shown_; }

    StatisticsDetailList& List() { return list_; }

private:
    void OnInitDialog() override;
    bool OnCommand(WPARAM wParam) override;
    void OnSize() override;

    const MessageStatistics& statistics_;
    DetailMode mode_;
    StatisticsDetailList list_;
    bool shown_ = false;
};
