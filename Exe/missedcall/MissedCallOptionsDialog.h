// Dialog 605: which callers get a missed-call reply (ARMode) and how long the
// warning countdown lasts (ARWarn), each chosen on a spinner. OK takes both
// into the settings record; Cancel changes nothing.
#pragma once

#include "app/Settings.h"
#include "app/framework/MenuBarDialog.h"
#include "windows.h"

class MissedCallOptionsDialog : public MenuBarDialog {
public:
    explicit MissedCallOptionsDialog(::Settings& settings);
    ~MissedCallOptionsDialog() override;

    // The delay list's entries in order, as ARWarn seconds.
    static constexpr DWORD DelaySeconds[] = {5, 10, 30, 0};
    // The entry of an ARWarn value; -1 for a value the list does not offer.
    static int DelayIndex(DWORD seconds);

private:
    void OnInitDialog() override;
    bool OnCommand(WPARAM wParam) override;
    void OnSize() override;
    void OnOk();

    ::Settings& settings_;
    HWND modeList_ = nullptr;
    HWND delayList_ = nullptr;
};

// Runs dialog 605 owned by `owner`: 0 when it ended with OK, E_FAIL otherwise.
HRESULT RunMissedCallOptions(HWND owner);
