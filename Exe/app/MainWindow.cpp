#include "app/MainWindow.h"

#include "aygshell.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/SettingsDialog.h"
#include "app/ShellLibrary.h"
#include "app/UpdatePage.h"
#include "app/UtilityLibrary.h"
#include "app/WindowMessages.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "missedcall/MissedCallReply.h"
#include "resources/resource.h"
#include "scheduler/Scheduler.h"

namespace {

// The shell capability without which the program does not start.
constexpr DWORD RequiredCapability = 0x8000;

// Ends the run from inside a message: the message loop sees the quit code
// once the messages already waiting have been handled.
void EndRun()
{
    PostQuitMessage(0);
}

}  // namespace

MainWindow::~MainWindow() = default;

HRESULT MainWindow::Create(HINSTANCE instance, int showCommand)
{
    App.Instance = instance;
    const HRESULT loaded = Settings.LoadSettings();
    if (FAILED(loaded))
        return loaded;

    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProcThunk;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_NIMBREL));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = ClassName;
    if (!RegisterClassW(&windowClass))
        return E_FAIL;

    const HWND window = CreateWindowExW(WS_EX_ABOVESTARTUP, ClassName, Settings.AppTitle.get(), WS_CAPTION,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (!window)
        return E_FAIL;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    if (App.RunHidden)
        return S_OK;

    Settings.ShowOneTimeHint(window, IDS_HINT_START);
    if (!QueryShellCapability(RequiredCapability)) {
        MessageBoxW(window, ResourceString(IDS_ERR_STARTUP), Settings.AppTitle.get(), MB_OK | MB_ICONERROR);
        return E_FAIL;
    }
    return S_OK;
}

LRESULT MainWindow::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT unhandled = DialogBase::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    handled = true;

    // A registered message has no fixed value to switch on; before
    // registration it is 0, which no message may match.
    if (App.ScheduledRunMessage && message == App.ScheduledRunMessage) {
        ProcessScheduledRun();
        return 0;
    }
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_DRAWITEM:
        if (!OnDrawItem(wParam, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            break;
        return TRUE;
    case WM_MEASUREITEM:
        if (!OnMeasureItem(wParam, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            break;
        return TRUE;
    case WM_NOTIFY:
        if (!OnNotify(reinterpret_cast<const NMHDR*>(lParam)))
            break;
        return 0;
    case WM_COMMAND:
        OnCommand(wParam);
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case MissedCallMessage:
        OnMissedCall();
        return 0;
    default:
        break;
    }
    handled = baseHandled;
    return unhandled;
}

// Failures end the run through the quit message; the message itself always
// reports success, so that the window is still made and the loop ends it.
void MainWindow::OnCreate(HWND window)
{
    if (!window || window != Window) {
        EndRun();
        return;
    }

    SHINITDLGINFO fullScreen{};
    fullScreen.dwMask = SHIDIM_FLAGS;
    fullScreen.hDlg = window;
    fullScreen.dwFlags = SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    if (!SHInitDialog(&fullScreen)) {
        EndRun();
        return;
    }

    if (!App.RunHidden && FAILED(BuildContent())) {
        EndRun();
        return;
    }

    if (App.ScheduledRunStart && FAILED(ProcessScheduledRun()))
        EndRun();
}

HRESULT MainWindow::BuildContent()
{
    // The main window leaves the Back key to the shell.
    HRESULT result = CreateMenuBar(Window, App.ResourceLibrary, IDR_MENUBAR_MAIN, &MenuBar, false);
    if (FAILED(result))
        return result;
    result = FeatureList.CreateListControl(Window, IDC_LIST, 0);
    if (FAILED(result))
        return result;
    result = FeatureList.LoadIcons();
    if (FAILED(result))
        return result;
    return FeatureList.FillList();
}

void MainWindow::OnDestroy()
{
    Settings.SaveSettings();
    if (MenuBar) {
        DestroyWindow(MenuBar);
        MenuBar = nullptr;
    }
    PostQuitMessage(NormalCloseExitCode);
}

void MainWindow::OnMissedCall()
{
    OpenMissedCallReply(Window);
    if (App.RunHidden || Settings.AutoExit)
        PostMessageW(Window, WM_CLOSE, 0, 0);
}

void MainWindow::OnSize()
{
    if (FeatureList.ListWindow)
        LayoutControl(Window, IDC_LIST, LayoutMode::Fill);
}

void MainWindow::OnSetFocus()
{
    FocusFeatureList();
}

bool MainWindow::OnDrawItem(WPARAM controlId, const DRAWITEMSTRUCT* request)
{
    if (controlId != IDC_LIST)
        return false;
    FeatureList.DrawItem(request);
    return true;
}

bool MainWindow::OnMeasureItem(WPARAM controlId, MEASUREITEMSTRUCT* request)
{
    if (controlId != IDC_LIST)
        return false;
    FeatureList.MeasureItem(request);
    return true;
}

bool MainWindow::OnNotify(const NMHDR* notification)
{
    if (!notification || notification->idFrom != IDC_LIST)
        return false;
    FeatureList.HandleNotify(notification);
    return true;
}

// The results of the commands are not shown: each command's own screen
// (the composer, the browser) or dialog tells the user what happened.
void MainWindow::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDM_EXIT:
        PostMessageW(Window, WM_CLOSE, 0, 0);
        break;
    case IDM_SETTINGS:
        RunSettingsDialog(Window);
        break;
    case IDM_SUPPORT_MAIL:
        ComposeSupportMail(ResourceString(IDS_SUPPORT_SUBJECT));
        break;
    case IDM_RECOMMEND:
        ComposeMailWithText(ResourceString(IDS_RECOMMEND_SUBJECT), ResourceString(IDS_RECOMMEND_BODY));
        break;
    case IDM_CHECK_UPDATE:
        OpenUpdatePage();
        break;
    default:
        break;
    }
    FocusFeatureList();
}

void MainWindow::OnInitMenuPopup(HMENU menu)
{
    FeatureList.EnableForSelection(menu, {IDM_SELECTION1, IDM_SELECTION2});
}

// Hidden runs have no list, and the focus stays where it is.
void MainWindow::FocusFeatureList()
{
    if (FeatureList.ListWindow)
        SetFocus(FeatureList.ListWindow);
}
