// Drawing helpers shared by the controls: the colours a parent chooses
// (WM_CTLCOLOR*), solid fills and frames, arrows and check marks, sizes
// scaled to the screen's DPI, and the device's look for a focused control.
#pragma once

#include "winbase.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"
#include "commctrl.h"

namespace nimbrel::controls {

// A size given in pixels at 96 DPI, scaled to the screen.
int Scale(int pixelsAt96);

struct Colors {
    COLORREF text;
    COLORREF background;
};

// Asks the parent for the colours of `control` with `message` (one of the
// WM_CTLCOLOR* messages) and fills `area` with the background. The parent
// sets the text and background colours on `dc` and returns a brush: a brush
// fills the area; 0 means the defaults (`defaultText`, `defaultBackground`,
// system colour indexes); any other value keeps the colours the parent set
// and fills with its background colour. Leaves `dc` with the text colour
// chosen and a transparent background.
Colors PrepareColors(HWND control, HDC dc, UINT message, const RECT& area, int defaultText, int defaultBackground);

void FillSolid(HDC dc, const RECT& rect, COLORREF color);
// A frame `thickness` pixels wide just inside `rect`.
void FrameSolid(HDC dc, const RECT& rect, COLORREF color, int thickness);

enum class Direction { Left, Right, Up, Down };
// A filled triangle pointing in `direction`, centred in `box`.
void DrawArrow(HDC dc, const RECT& box, Direction direction, COLORREF color);
// A check mark filling most of `box`.
void DrawCheckMark(HDC dc, const RECT& box, COLORREF color);

// A filled disc and a filled triangle standing on its base, in `box`.
void FillDisc(HDC dc, const RECT& box, COLORREF color);
void FillTriangle(HDC dc, const RECT& box, COLORREF color);
// A line `width` pixels thick from `from` to `to`, through `points` more.
void DrawStroke(HDC dc, const POINT* points, int count, int width, COLORREF color);

// The height of a line of text in the font selected in `dc`.
int LineHeight(HDC dc);

// The look of a focused control: the frame colour and its width.
COLORREF FocusColor();
int FocusFrameWidth();
// The frame of a control that does not have the focus.
COLORREF FrameColor();

// A colour between `a` (weight 0) and `b` (weight 256).
COLORREF Blend(COLORREF a, COLORREF b, int weight);

}  // namespace nimbrel::controls
