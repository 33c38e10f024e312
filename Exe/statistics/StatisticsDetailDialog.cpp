/*
 * Shows one statistics table in a modal list and closes itself when the list cannot be filled. The
 * list is made and filled in OnInitDialog; messages go to the base class first and then to the
 * list.
 */
#include "statistics/StatisticsDetailDialog.h"

#include "app/framework/ControlLayout.h"
#include "app/framework/ListOwnerMessages.h"
#include "resources/resource.h"

StatisticsDetailDialog::StatisticsDetailDialog(const MessageStatistics& statistics, DetailMode mode)
    : MenuBarDialog(IDR_MENUBAR_LIST, false), statistics_(statistics), mode_(mode),
      list_(mode == DetailMode::Contacts)
{
}

StatisticsDetailDialog::~StatisticsDetailDialog() = default;

LRESULT StatisticsDetailDialog::ProcessMessage(
    HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT unhandled = MenuBarDialog::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    // The list gets its turn even on messages the base handled; if it does not take one, the
    // base's flag and result are put back.
    handled = true;
    if (LRESULT result = 0; HandleListOwnerMessage(list_, IDC_LIST, message, wParam, lParam, result))
        return result;
    handled = baseHandled;
    return unhandled;
}

void StatisticsDetailDialog::OnInitDialog()
{
    if (FAILED(list_.CreateListControl(Window, IDC_LIST, 0)) ||
        FAILED(list_.Fill(statistics_.Table(static_cast<DWORD>(mode_)), statistics_.Total()))) {
        // Also reached when the total is 0. shown_ stays false, which is how the caller learns
        // that nothing was listed.
        EndDialog(Window, IDCANCEL);
        return;
    }
    shown_ = true;
    SetFocus(list_.ListWindow);
}

bool StatisticsDetailDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        EndDialog(Window, IDOK);
        return true;
    case IDCANCEL:
        EndDialog(Window, IDCANCEL);
        return true;
    default:
        return false;
    }
}

void StatisticsDetailDialog::OnSize()
{
    // WM_SIZE can arrive before OnInitDialog has made the list.
    if (list_.ListWindow)
        LayoutControl(Window, IDC_LIST, LayoutMode::Fill);
}

