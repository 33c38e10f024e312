// The static text ("STATIC"): a label drawn in the colours its parent
// chooses with WM_CTLCOLORSTATIC, left, centred or right, wrapped at words
// unless SS_LEFTNOWORDWRAP.
#pragma once

#include "controls/ControlWindow.h"

namespace nimbrel::controls {

class StaticControl : public ControlWindow {
public:
    explicit StaticControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Paint(HDC dc, const RECT& client) override;
    void Describe(ControlDescription& description) override;
};

}  // namespace nimbrel::controls
