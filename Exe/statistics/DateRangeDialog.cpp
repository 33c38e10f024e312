/*
 * Lets the user pick a first and a last day and turns them into a range that covers both days in
 * full. ReadRange is the single place that reads and judges the pickers; OnStartChanged uses it to
 * move the end along, and OnOk uses it to accept or refuse the input. The members from_ and to_
 * fill the pickers at the start and change only when OK finds a valid range.
 */
#include "statistics/DateRangeDialog.h"

#include "commctrl.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "resources/resource.h"

namespace {

// The picker's date at the time of day; invalid when it has no valid date.
DateTime PickerDate(HWND dialog, int pickerId, int hour, int minute, int second)
{
    SYSTEMTIME picked{};
    if (DateTime_GetSystemtime(GetDlgItem(dialog, pickerId), &picked) != GDT_VALID)
        return DateTime(-1, -1, -1, hour, minute, second);
    return DateTime(picked.wYear, picked.wMonth, picked.wDay, hour, minute, second);
}

bool ShowDate(HWND dialog, int pickerId, const DateTime& moment)
{
    SYSTEMTIME date{};
    // A moment without a calendar date leaves the picker untouched. OnInitDialog closes the dialog
    // in that case.
    if (!moment.GetAsSystemTime(date))
        return false;
    return DateTime_SetSystemtime(GetDlgItem(dialog, pickerId), GDT_VALID, &date) != FALSE;
}

}  // namespace

DateRangeDialog::DateRangeDialog(const DateTime& from, const DateTime& to)
    : MenuBarDialog(IDR_MENUBAR_OKCANCEL, false), from_(from), to_(to)
{
}

DateRangeDialog::~DateRangeDialog() = default;

LRESULT DateRangeDialog::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The base class runs first for every message; for WM_NOTIFY its result is then replaced,
    // whichever control sent the notification.
    const LRESULT unhandled = MenuBarDialog::ProcessMessage(window, message, wParam, lParam, handled);
    if (message != WM_NOTIFY)
        return unhandled;
    OnNotify(reinterpret_cast<const NMHDR*>(lParam));
    handled = true;
    return 0;
}

void DateRangeDialog::OnInitDialog()
{
    SetControlsFont(Window, App.MainWindow.Settings.BoldFont.get(), {IDC_LABEL1, IDC_LABEL2});
    if (!ShowDate(Window, IDC_RANGE_START, from_) || !ShowDate(Window, IDC_RANGE_END, to_))
        EndDialog(Window, IDCANCEL);
}

bool DateRangeDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOk();
        return true;
    case IDCANCEL:
        EndDialog(Window, IDCANCEL);
        return true;
    default:
        return false;
    }
}

bool DateRangeDialog::ReadRange(DateTime& start, DateTime& end) const
{
    // Both values are written even when the result is false, and OnStartChanged relies on that to
    // examine the start. The same day in both pickers is a valid range, running from 00:00:00 to
    // 23:59:59.
    start = PickerDate(Window, IDC_RANGE_START, 0, 0, 0);
    end = PickerDate(Window, IDC_RANGE_END, 23, 59, 59);
    return start.IsValid() && end.IsValid() && end > start;
}

void DateRangeDialog::OnNotify(const NMHDR* notification)
{
    if (!notification || notification->code != DTN_DATETIMECHANGE || notification->idFrom != IDC_RANGE_START)
        return;
    OnStartChanged();
}

// A start moved past the end takes the end along: the end becomes the day
// after the start.
void DateRangeDialog::OnStartChanged()
{
    DateTime start;
    DateTime end;
    // A usable range needs no correction, and an invalid start gives no day to count from.
    if (ReadRange(start, end) || !start.IsValid())
        return;
    // With the start moved to 10 May and the end still on 5 May, the end becomes 11 May.
    ShowDate(Window, IDC_RANGE_END, start + DateTimeSpan(1, 0, 0, 0));
}

void DateRangeDialog::OnOk()
{
    DateTime start;
    DateTime end;
    if (!ReadRange(start, end)) {
        MessageBoxW(Window, ResourceString(IDS_ERR_RANGE), App.MainWindow.Settings.AppTitle.get(),
            MB_OK | MB_ICONWARNING);
        // The dialog stays open with the focus on the end date, and from_ and to_ keep their
        // earlier values.
        SetFocus(GetDlgItem(Window, IDC_RANGE_END));
        return;
    }
    from_ = start;
    to_ = end;
    EndDialog(Window, IDOK);
}

void DateRangeDialog::OnSize()
{
    StretchAcross(Window, {IDC_LABEL1, IDC_LABEL2, IDC_RANGE_START, IDC_RANGE_END});
}

