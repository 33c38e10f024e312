// Dialog 603: missed-call replies on or off, and the reply text. Switching
// replies on registers the platform notification that makes missed calls
// reach the program (and start it when it is not running); switching them
// off removes it, so AREnable and the registration always change together.
// The caller modes and the warning period are chosen in dialog 605, opened
// from the menu.
//
// The dialog changes the settings record directly; the record reaches the
// registry when the main window goes.
#pragma once

#include "aygshell.h"

#include "app/Settings.h"
#include "app/framework/MenuBarDialog.h"
#include "windows.h"

class MissedCallSettingsDialog : public MenuBarDialog {
public:
    // The name of the notification and what it starts the program with.
    static constexpr LPCWSTR NotificationName = u"Nimbrel.MissedCalls";

    explicit MissedCallSettingsDialog(::Settings& settings);
    ~MissedCallSettingsDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void OnInitDialog() override;
    bool OnCommand(WPARAM wParam) override;
    void OnSize() override;
    void OnOk();
    void OnClearText();
    // The character counter is drawn in blue; false for other controls.
    bool OnControlColor(HDC dc, HWND control);

    bool ReplyBoxChecked() const;
    // The text field is writable only while replies are on; the user's own
    // click on the box takes the focus to the field.
    void ApplyCheckBox(bool byUser);
    void UpdateControls();
    // Stores the text and switches replies on or off with the notification;
    // a failure keeps the dialog open.
    HRESULT ApplySettings();

    ::Settings& settings_;
    HWND edit_ = nullptr;
    SHACTIVATEINFO activateInfo_{};
};

// Runs dialog 603 owned by `owner`: 0 when it ended with OK, E_FAIL otherwise.
HRESULT RunMissedCallSettings(HWND owner);
