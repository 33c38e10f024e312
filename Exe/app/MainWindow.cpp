#include "app/MainWindow.h"

#include "aygshell.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/ShellLibrary.h"
#include "app/WindowMessages.h"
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
    case MissedCallMessage:
        OnMissedCall();
        return 0;
    default:
        handled = baseHandled;
        return unhandled;
    }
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

    // FIXME: the interactive content is missing and comes with the feature
    // list: unless the run is hidden, menu bar 401 from the resource library
    // (without taking over the Back key), FeatureList as control 650, its six
    // icons and its items, each failure ending the run with quit code 0.

    if (App.ScheduledRunStart && FAILED(ProcessScheduledRun()))
        EndRun();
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
