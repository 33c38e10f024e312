/*
 * Runs the summary dialog: it prepares the window, menu bar and list, then turns menu commands
 * into calls on the list, which does the counting and the drawing. Prepare must succeed before
 * there is anything to show, and its failure ends the dialog with IDCANCEL. The chosen folder is
 * kept here for the menu's mark and again in the statistics, where a range change reads it.
 */
#include "statistics/StatisticsDialog.h"

#include "app/AppGlobals.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "app/framework/ListOwnerMessages.h"
#include "app/framework/ModalDialog.h"
#include "app/framework/PlatformType.h"
#include "resources/resource.h"

StatisticsDialog::StatisticsDialog(const Settings& settings) : list_(settings)
{
}

StatisticsDialog::~StatisticsDialog() = default;

LRESULT StatisticsDialog::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT unhandled = DialogBase::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    // The list sees a message after the base and before the switch; what neither of them takes
    // leaves with the base's own flag and result.
    handled = true;
    if (LRESULT result = 0; HandleListOwnerMessage(list_, IDC_LIST, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 0;
    case WM_COMMAND:
        if (OnCommand(wParam))
            return 0;
        break;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    handled = baseHandled;
    return unhandled;
}

void StatisticsDialog::OnInitDialog()
{
    if (FAILED(Prepare())) {
        EndDialog(Window, IDCANCEL);
        return;
    }
    SetFocus(list_.ListWindow);
    App.MainWindow.Settings.ShowOneTimeHint(Window, IDS_HINT_STATISTICS);
}

// The order matters: LoadLabels must come before Refill, since Compute refuses to count without 7
// weekday and 24 hour rows, and Refill needs the list control to put its rows into.
HRESULT StatisticsDialog::Prepare()
{
    MakeFullScreen(Window);
    HRESULT result = CreateMenuBar(Window, App.ResourceLibrary, IDR_MENUBAR_STATISTICS, &menuBar_, false);
    if (FAILED(result))
        return result;
    result = list_.CreateListControl(Window, IDC_LIST, 0);
    if (FAILED(result))
        return result;
    // The labels and the store session serve every later count.
    result = list_.Statistics().LoadLabels();
    if (FAILED(result))
        return result;
    return list_.Refill(folder_);
}

bool StatisticsDialog::OnCommand(WPARAM wParam)
{
    const UINT command = LOWORD(wParam);
    switch (command) {
    case IDM_FOLDER_INBOX:
        SwitchFolder(SmsFolder::Inbox);
        return true;
    case IDM_FOLDER_SENT:
        SwitchFolder(SmsFolder::Sent);
        return true;
    case IDM_RANGE_THIS_MONTH:
    case IDM_RANGE_THIS_YEAR:
    case IDM_RANGE_LAST_MONTH:
    case IDM_RANGE_LAST_180_DAYS:
        list_.ApplyPreset(command);
        return true;
    case IDM_RANGE_CHOOSE:
        list_.ChooseRange();
        return true;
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

// A failed recount keeps the rows there were; nothing is shown.
void StatisticsDialog::SwitchFolder(SmsFolder folder)
{
    // Compute stores the folder too, even when the count then fails, so the menu's mark and the
    // statistics stay on the same folder.
    folder_ = folder;
    list_.Refill(folder_);
}

void StatisticsDialog::OnOk()
{
    // The Pocket PC's OK closes; the phone's left soft key opens the row.
    if (GetPlatformType() == PlatformPocketPC) {
        EndDialog(Window, IDOK);
        return;
    }
    // An index that is no row, or a row without an action, ends in Activate's E_FAIL and changes
    // nothing.
    list_.Activate(list_.GetSelectedIndex());
}

void StatisticsDialog::OnInitMenuPopup(HMENU menu)
{
    const UINT checked = folder_ == SmsFolder::Sent ? IDM_FOLDER_SENT : IDM_FOLDER_INBOX;
    // Marks one item and clears the others between the two IDs, so IDM_FOLDER_INBOX must not be
    // above IDM_FOLDER_SENT.
    CheckMenuRadioItem(menu, IDM_FOLDER_INBOX, IDM_FOLDER_SENT, checked, MF_BYCOMMAND);
}

void StatisticsDialog::OnSize()
{
    if (list_.ListWindow)
        LayoutControl(Window, IDC_LIST, LayoutMode::Fill);
}

void StatisticsDialog::OnDestroy()
{
    if (!menuBar_)
        return;
    DestroyWindow(menuBar_);
    menuBar_ = nullptr;
}

// The dialog object lives on the stack for the whole modal run; its end also destroys the
// statistics and closes their store.
INT_PTR RunStatisticsDialog(HWND owner)
{
    StatisticsDialog dialog(App.MainWindow.Settings);
    return RunModalDialog(owner, IDD_STATISTICS, dialog);
}
