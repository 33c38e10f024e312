// Dialog 605: which callers get a missed-call reply (ARMode) and how long the
// warning countdown lasts (ARWarn), each chosen on a spinner. OK takes both
// into the settings record; Cancel changes nothing.
#pragma once

#include "app/Settings.h"
#include "app/framework/DialogBase.h"
#include "windows.h"

class MissedCallOptionsDialog : public DialogBase {
public:
    explicit MissedCallOptionsDialog(::Settings& settings);
    ~MissedCallOptionsDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // The delay list's entries in order, as ARWarn seconds.
    static constexpr DWORD DelaySeconds[] = {5, 10, 30, 0};
    // The entry of an ARWarn value; -1 for a value the list does not offer.
    static int DelayIndex(DWORD seconds);

private:
    void OnInitDialog();
    // False for the commands the dialog leaves to the platform.
    bool OnCommand(WPARAM wParam);
    void OnOk();
    void OnSize();
    bool OnHotKey(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    ::Settings& settings_;
    HWND menuBar_ = nullptr;
    HWND modeList_ = nullptr;
    HWND delayList_ = nullptr;
};

// Runs dialog 605 owned by `owner`: 0 when it ended with OK, E_FAIL otherwise.
HRESULT RunMissedCallOptions(HWND owner);
