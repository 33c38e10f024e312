// The date-range dialog (611): the first and the last day of the statistics'
// range in two date pickers. It hands its range back only on OK, and only a
// range whose end lies after its start.
#pragma once

#include "app/DateTime.h"
#include "app/framework/MenuBarDialog.h"
#include "windows.h"

class DateRangeDialog : public MenuBarDialog {
public:
    // The pickers start at the dates of the two bounds.
    DateRangeDialog(const DateTime& from, const DateTime& to);
    ~DateRangeDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // After OK: the start day at 00:00:00 and the end day at 23:59:59.
    const DateTime& Start() const { return from_; }
    const DateTime& End() const { return to_; }

private:
    void OnInitDialog() override;
    bool OnCommand(WPARAM wParam) override;
    void OnNotify(const NMHDR* notification);
    void OnSize() override;
    void OnOk();
    // The pickers' dates as a range; false when a picker has no valid date
    // or the end does not lie after the start.
    bool ReadRange(DateTime& start, DateTime& end) const;
    void OnStartChanged();

    DateTime from_;
    DateTime to_;
};
