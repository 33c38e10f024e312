// The program's only top-level window, of class "NimbrelClass". In an
// interactive run it fills the screen with the feature list and the menu
// bar; in a hidden run it stays invisible and only relays the scheduled-run
// message and the missed-call message.
//
// The object is a static part of AppGlobals and lives for the whole process;
// its window exists from start-up until WM_DESTROY.
#pragma once

#include "app/Settings.h"
#include "app/framework/DialogBase.h"
#include "windows.h"

class MainWindow : public DialogBase {
public:
    // The class that identifies the running instance to the single-instance
    // function and to the missed-call notification (with the title, string
    // 200).
    static constexpr LPCWSTR ClassName = u"NimbrelClass";
    // What the process ends with after a normal close.
    static constexpr int NormalCloseExitCode = 18;

    MainWindow() = default;
    ~MainWindow() override;

    // Start-up: loads the settings, registers the class, creates the window
    // with the show command and shows it. In an interactive run it then
    // offers the start hint and checks the shell capability the program
    // needs, which refuses the start with a message box when it is missing.
    HRESULT Create(HINSTANCE instance, int showCommand);

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    ::Settings Settings;
    // The soft-key menu bar; none in hidden runs.
    HWND MenuBar = nullptr;
    // FIXME: the FeatureList (control 650) belongs here, after the menu bar;
    // it comes with the feature list and its items.

private:
    void OnCreate(HWND window);
    void OnDestroy();
    void OnMissedCall();
};
