// The progress bar ("msctls_progress32"): a bar filled in proportion to its
// position within its range (0 to 100 at first). Every position set is kept
// within the range; PBM_STEPIT starts again from the low end when it passes
// the high end, as the platform's bar does.
#pragma once

#include "controls/ControlWindow.h"

namespace nimbrel::controls {

class ProgressBarControl : public ControlWindow {
public:
    explicit ProgressBarControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Paint(HDC dc, const RECT& client) override;
    void Describe(ControlDescription& description) override;

private:
    LRESULT SetRange(int low, int high);
    LRESULT SetPosition(int position);
    int Clamp(int position) const;

    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
    int step_ = 10;
    COLORREF barColor_ = CLR_DEFAULT;
    COLORREF backColor_ = CLR_DEFAULT;
};

}  // namespace nimbrel::controls
