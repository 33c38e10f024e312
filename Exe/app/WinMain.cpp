// The program's entry point: settles the run mode from the command line,
// keeps the program to one running instance (handing a scheduled run over to
// it), prepares COM, the controls and the resource library, creates the main
// window and runs the message loop until the program closes.
#include "aygshell.h"
#include "windows.h"

#include "app/AppGlobals.h"
#include "app/ShellLibrary.h"
#include "resources/resource.h"

namespace {

// The command line of a start by the platform's timed wake-up, compared as
// a whole and with its letter case.
constexpr LPCWSTR ScheduledRunCommandLine = u"AppRunAtTime";
// Part of the command line of a start by the missed-call notification.
constexpr LPCWSTR MissedCallCommandLine = u"Nimbrel.MissedCalls";
// The message that hands a scheduled run to the instance already running.
constexpr LPCWSTR ScheduledRunMessageName = u"Nimbrel.ScheduledSMS";

// What start-up took that shutdown gives back.
struct ProcessResources {
    bool comInitialised = false;
    // Held until the process ends: it tells later starts that this one runs.
    HANDLE instanceHandle = nullptr;
};

// Start-up refused or another instance runs: the process ends with 0.
constexpr int QuietExit = 0;

bool IsScheduledRun(LPCWSTR commandLine)
{
    return wcscmp(commandLine, ScheduledRunCommandLine) == 0;
}

bool IsMissedCallRun(LPCWSTR commandLine)
{
    return wcsstr(commandLine, MissedCallCommandLine) != nullptr;
}

bool InitialiseControls()
{
    InitCommonControls();
    if (!SHInitExtraControls())
        return false;
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_DATE_CLASSES | ICC_UPDOWN_CLASS | ICC_NATIVEFNTCTL_CLASS;
    return InitCommonControlsEx(&classes) != FALSE;
}

void RunHidden(int& showCommand)
{
    App.RunHidden = true;
    showCommand = SW_HIDE;
}

// Until the quit message; its code is the exit code.
int RunMessageLoop(HACCEL accelerators)
{
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got < 0)
            return QuietExit;
        // Hidden runs have no table, and without one there is nothing to
        // translate.
        if (accelerators && TranslateAcceleratorW(App.MainWindow.Window, accelerators, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int Run(ProcessResources& resources, LPCWSTR commandLine, HINSTANCE instance, int showCommand)
{
    App.ScheduledRunMessage = RegisterWindowMessageW(ScheduledRunMessageName);
    if (!App.ScheduledRunMessage)
        return QuietExit;
    App.ScheduledRunStart = IsScheduledRun(commandLine);

    HWND previousWindow = nullptr;
    BOOL previousFound = FALSE;
    if (FAILED(FindPreviousInstance(
            MainWindow::ClassName, 0, &resources.instanceHandle, &previousWindow, &previousFound)))
        return QuietExit;
    if (previousFound) {
        // Sent, not posted: this process ends only after the running
        // instance has finished the whole run. A missed-call start ends here
        // too; the platform tells the running instance itself.
        if (App.ScheduledRunStart)
            SendMessageW(previousWindow, App.ScheduledRunMessage, 0, 0);
        return QuietExit;
    }
    if (App.ScheduledRunStart)
        RunHidden(showCommand);

    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return QuietExit;
    resources.comInitialised = true;
    if (!InitialiseControls())
        return QuietExit;

    App.ResourceLibrary = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!App.ResourceLibrary)
        return QuietExit;
    if (IsMissedCallRun(commandLine))
        RunHidden(showCommand);

    if (FAILED(App.MainWindow.Create(instance, showCommand)))
        return QuietExit;
    HACCEL accelerators = nullptr;
    if (!App.RunHidden)
        accelerators = LoadAcceleratorsW(App.ResourceLibrary, MAKEINTRESOURCEW(IDR_ACCEL_MAIN));
    return RunMessageLoop(accelerators);
}

// The utility and shell libraries that were loaded on demand stay loaded
// until the process ends.
void Shutdown(ProcessResources& resources)
{
    if (resources.comInitialised)
        CoUninitialize();
    if (resources.instanceHandle)
        CloseHandle(resources.instanceHandle);
    if (App.ResourceLibrary) {
        FreeLibrary(App.ResourceLibrary);
        App.ResourceLibrary = nullptr;
    }
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand)
{
    (void)previous;
    ProcessResources resources;
    const int exitCode = Run(resources, commandLine ? commandLine : u"", instance, showCommand);
    Shutdown(resources);
    return exitCode;
}
