// Dialog 606: the two general settings, whether the program closes itself
// after a feature (AutoExit) and the user's own number (MyNumber). The record
// changes only when the dialog is confirmed; RunSettingsDialog then writes it
// to the registry at once.
#pragma once

#include "app/Settings.h"
#include "app/framework/DialogBase.h"
#include "windows.h"

class SettingsDialog : public DialogBase {
public:
    explicit SettingsDialog(::Settings& settings);
    ~SettingsDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void OnInitDialog();
    // False for the commands the dialog leaves to the platform.
    bool OnCommand(WPARAM wParam);
    void OnOk();
    void OnSize();
    // The Back key goes to the focused field; false for other hot keys.
    bool OnHotKey(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    ::Settings& settings_;
    HWND menuBar_ = nullptr;
};

// Runs the settings dialog owned by the window. When it was confirmed, the
// result of saving the settings; E_FAIL when it was cancelled or could not
// be shown.
HRESULT RunSettingsDialog(HWND owner);
