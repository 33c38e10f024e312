// Dialog 604: the reply to a missed call. It reads the last caller from the
// phone's state values, decides whether the caller gets a reply (a contact
// only when the call came from the contact's mobile number; a caller who is
// not a contact only when ARMode is 0), counts the warning period down once a
// second and then sends ARMsg to the caller. The user can send at once or
// cancel while it counts.
//
// OpenMissedCallReply constructs it for one notification and runs it
// modally; it ends with IDOK when a reply was sent or attempted and with
// IDCANCEL when nothing was sent.
#pragma once

#include "app/Settings.h"
#include "app/framework/DialogBase.h"
#include "app/framework/GdiHolders.h"
#include "windows.h"

class MissedCallDialog : public DialogBase {
public:
    // The countdown's timer and its period.
    static constexpr UINT_PTR CountdownTimerId = 1124;
    static constexpr UINT CountdownPeriodMs = 1000;
    // Buffers of the caller's name and number, the terminator included.
    static constexpr int NameCapacity = 260;
    static constexpr int NumberCapacity = 256;

    // The warning period is ARWarn as it is now.
    explicit MissedCallDialog(const ::Settings& settings);
    ~MissedCallDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // The caller as read from the phone state; empty until then.
    bool CallerIsContact() const { return callerIsContact_; }
    LPCWSTR CallerName() const { return callerName_; }
    LPCWSTR CallerNumber() const { return callerNumber_; }

private:
    void OnInitDialog();
    // False for the commands the dialog leaves to the platform.
    bool OnCommand(WPARAM wParam);
    void OnTimer(WPARAM timerId);
    void OnSize();
    // The brush of the background for the two coloured texts; null for the
    // other static controls, which are drawn as usual.
    HBRUSH OnControlColor(HDC dc, HWND control);
    void OnDestroy();

    // Fills the caller fields and shows the caller; a failure or a caller
    // who gets no reply is the result.
    HRESULT ReadCaller();
    void ShowCountdown();
    HRESULT SendReply();

    const ::Settings& settings_;
    DWORD warningSeconds_;
    DWORD elapsedSeconds_ = 0;
    HWND menuBar_ = nullptr;
    BrushHolder windowBrush_;
    bool callerIsContact_ = false;
    WCHAR callerName_[NameCapacity] = {};
    WCHAR callerNumber_[NumberCapacity] = {};
};
