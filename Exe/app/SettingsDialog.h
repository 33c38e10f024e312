// Dialog 606: the two general settings, whether the program closes itself
// after a feature (AutoExit) and the user's own number (MyNumber). The record
// changes only when the dialog is confirmed; RunSettingsDialog then writes it
// to the registry at once.
#pragma once

#include "app/Settings.h"
#include "app/framework/MenuBarDialog.h"
#include "windows.h"

class SettingsDialog : public MenuBarDialog {
public:
    explicit SettingsDialog(::Settings& settings);
    ~SettingsDialog() override;

private:
    void OnInitDialog() override;
    bool OnCommand(WPARAM wParam) override;
    void OnSize() override;
    void OnOk();

    ::Settings& settings_;
};

// Runs the settings dialog owned by the window. When it was confirmed, the
// result of saving the settings; E_FAIL when it was cancelled or could not
// be shown.
HRESULT RunSettingsDialog(HWND owner);
