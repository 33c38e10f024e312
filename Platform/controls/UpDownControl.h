// The up-down control ("msctls_updown32"). With a list box as its buddy it
// makes the device's spinner: it shrinks to nothing at the list box's right
// edge and leaves the focus order, the list box shows its
// selected entry between arrows, and Left and Right step the selection (the
// position is then the selected index). With another buddy, or none, it
// shows its own two arrows and Left and Right change its position within its
// range, shown in the buddy with UDS_SETBUDDYINT.
#pragma once

#include "controls/ControlWindow.h"

namespace nimbrel::controls {

class UpDownControl : public ControlWindow {
public:
    explicit UpDownControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Paint(HDC dc, const RECT& client) override;
    void Describe(ControlDescription& description) override;

private:
    bool BuddyIsListBox() const;
    LRESULT SetBuddy(HWND buddy);
    LRESULT SetPosition(int position);
    int Position() const;
    int Clamp(int position) const;
    void Step(int delta);
    void ShowInBuddy() const;
    void AlignWithBuddy();
    void JoinSpinner();
    void LeaveSpinner();

    HWND buddy_ = nullptr;
    bool listBuddy_ = false;
    // What the control gave up to become part of a spinner, back when it
    // is no longer one.
    bool inSpinner_ = false;
    RECT rectBefore_{};
    bool tabStopBefore_ = false;
    // The platform's initial range runs from 100 down to 0.
    int low_ = 100;
    int high_ = 0;
    int position_ = 0;
};

}  // namespace nimbrel::controls
