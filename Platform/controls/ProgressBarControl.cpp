/*
 * Keeps a position inside a range and paints the part of the track it covers. The messages change
 * the state through SetRange, SetPosition or the step case, and each of these passes the position
 * through Clamp, so Paint can take it as lying within the range. The range may be reversed, with
 * low above high: the ends are stored as given and put in order with min and max where they are
 * used.
 */
#include "controls/ProgressBarControl.h"

#include <algorithm>

#include "controls/ControlClasses.h"
#include "controls/ControlPaint.h"

namespace nimbrel::controls {
namespace {

const ControlClass progressClass(PROGRESS_CLASSW, ControlProc<ProgressBarControl>);

// Only the low 16 bits of each end survive: a range of 0 to 70000 set with PBM_SETRANGE32 is
// packed as 0 to 4464.
LRESULT PackedRange(int low, int high)
{
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}

}  // namespace

LRESULT ProgressBarControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PBM_SETRANGE:
        // The casts to short restore the sign: the word 0xFFF6 is -10, not 65526.
        return SetRange(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    case PBM_SETRANGE32:
        return SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        // The structure is optional and receives both ends in full; the return value carries one
        // end, chosen by wParam.
        if (lParam) {
            auto* range = reinterpret_cast<PBRANGE*>(lParam);
            range->iLow = low_;
            range->iHigh = high_;
        }
        return wParam ? low_ : high_;
    case PBM_SETPOS:
        return SetPosition(static_cast<int>(wParam));
    case PBM_GETPOS:
        return position_;
    case PBM_DELTAPOS:
        return SetPosition(position_ + static_cast<int>(wParam));
    case PBM_SETSTEP: {
        const int previous = step_;
        step_ = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        const int previous = position_;
        int next = position_ + step_;
        // Past the end the bar starts over from the other end.
        if (next > std::max(low_, high_))
            next = std::min(low_, high_) + (next - std::max(low_, high_));
        if (next < std::min(low_, high_))
            next = std::max(low_, high_) - (std::min(low_, high_) - next);
        // With 0 to 100, 95 stepped by 10 wraps to 5. A step longer than the range can still land
        // outside after wrapping (95 stepped by 250 gives 245), and Clamp then stops it at 100.
        position_ = Clamp(next);
        Repaint();
        return previous;
    }
    case PBM_SETBARCOLOR: {
        const COLORREF previous = barColor_;
        barColor_ = static_cast<COLORREF>(lParam);
        Repaint();
        return static_cast<LRESULT>(previous);
    }
    case PBM_SETBKCOLOR: {
        const COLORREF previous = backColor_;
        backColor_ = static_cast<COLORREF>(lParam);
        Repaint();
        return static_cast<LRESULT>(previous);
    }
    default:
        return ControlWindow::OnMessage(message, wParam, lParam);
    }
}

LRESULT ProgressBarControl::SetRange(int low, int high)
{
    const LRESULT previous = PackedRange(low_, high_);
    low_ = low;
    high_ = high;
    // The old position may lie outside the new range: 80 becomes 50 when the range shrinks to 0 to
    // 50.
    position_ = Clamp(position_);
    Repaint();
    return previous;
}

LRESULT ProgressBarControl::SetPosition(int position)
{
    const int previous = position_;
    position_ = Clamp(position);
    if (position_ != previous)
        Repaint();
    return previous;
}

int ProgressBarControl::Clamp(int position) const
{
    return std::clamp(position, std::min(low_, high_), std::max(low_, high_));
}

void ProgressBarControl::Paint(HDC dc, const RECT& client)
{
    const Colors colors = PrepareColors(Handle(), dc, WM_CTLCOLORSTATIC, client, COLOR_WINDOWTEXT, COLOR_WINDOW);
    RECT track = client;
    const COLORREF back = backColor_ == CLR_DEFAULT ? Blend(colors.background, GetSysColor(COLOR_BTNFACE), 200)
                                                    : backColor_;
    FillSolid(dc, track, back);
    FrameSolid(dc, track, FrameColor(), 1);
    InflateRect(&track, -std::max(1, Scale(2)), -std::max(1, Scale(2)));
    // 64-bit arithmetic, because the span of two ints and the product of pixels and distance can
    // both exceed an int. An empty range leaves just the track, which also avoids dividing by
    // zero.
    const long long span = static_cast<long long>(std::max(low_, high_)) - std::min(low_, high_);
    if (span <= 0 || track.right <= track.left || track.bottom <= track.top)
        return;
    // Measured from the smaller end, so negative ranges work: position 0 in -10 to 10 is 10 of 20,
    // which fills 100 pixels of a 200-pixel track.
    const long long done = static_cast<long long>(position_) - std::min(low_, high_);
    RECT bar = track;
    if (Style() & PBS_VERTICAL) {
        const long long height = track.bottom - track.top;
        bar.top = track.bottom - static_cast<LONG>(height * done / span);
    } else {
        const long long width = track.right - track.left;
        bar.right = track.left + static_cast<LONG>(width * done / span);
    }
    const COLORREF fill = barColor_ == CLR_DEFAULT ? FocusColor() : barColor_;
    FillSolid(dc, bar, IsEnabled() ? fill : GetSysColor(COLOR_GRAYTEXT));
}

void ProgressBarControl::Describe(ControlDescription& description)
{
    description.kind = "progress";
    description.position = position_;
    description.low = low_;
    description.high = high_;
}

}  // namespace nimbrel::controls
