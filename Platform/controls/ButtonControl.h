// The button ("BUTTON"): push buttons and check boxes. The Action key clicks
// the focused button; on a check box Left and Right click it too, as the
// phone's check boxes do. A click of an automatic check box toggles it
// first; every click sends BN_CLICKED to the parent.
#pragma once

#include "controls/ControlWindow.h"

namespace nimbrel::controls {

class ButtonControl : public ControlWindow {
public:
    explicit ButtonControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Paint(HDC dc, const RECT& client) override;
    void Describe(ControlDescription& description) override;

private:
    enum class Kind { Push, CheckBox, ThreeState };
    Kind ButtonKind() const;
    bool IsAutomatic() const;
    bool IsDefault() const;

    LRESULT OnGetDlgCode(const MSG* message) const;
    LRESULT OnKeyDown(WPARAM key);
    LRESULT OnTapEnd(LPARAM point);
    LRESULT OnSetCheck(WPARAM check);
    LRESULT OnSetState(bool pushed);
    void Click();

    void PaintPushButton(HDC dc, const RECT& client);
    void PaintCheckBox(HDC dc, const RECT& client);

    UINT check_ = BST_UNCHECKED;
    bool pushed_ = false;
    bool tapped_ = false;  // a tap began on the button and has not ended
};

}  // namespace nimbrel::controls
