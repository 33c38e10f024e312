/*
 * Draws the window's text with drawing flags derived from the style bits. The text is not kept
 * here but read from the window at each paint, so a new text needs no more than a repaint.
 */
#include "controls/StaticControl.h"

#include <string>

#include "controls/ControlClasses.h"
#include "controls/ControlPaint.h"

namespace nimbrel::controls {
namespace {

const ControlClass staticClass(WC_STATICW, ControlProc<StaticControl>);

std::u16string WindowText(HWND hwnd)
{
    // The extra element is for the terminating null that GetWindowTextW writes; the resize then
    // cuts the string to the characters really copied, none on failure.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

LRESULT StaticControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT: {
        const LRESULT result = ControlWindow::OnMessage(message, wParam, lParam);
        Repaint();
        return result;
    }
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return ControlWindow::OnMessage(message, wParam, lParam);
    }
}

void StaticControl::Paint(HDC dc, const RECT& client)
{
    PrepareColors(Handle(), dc, WM_CTLCOLORSTATIC, client, COLOR_STATICTEXT, COLOR_STATIC);
    // Must follow PrepareColors, so that grey wins over the text colour set for the enabled state.
    if (!IsEnabled())
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    const DWORD style = Style();
    UINT format = 0;
    // The type is a number in the low style bits, not a set of flags, so it is masked out and
    // compared whole.
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE: format = DT_LEFT | DT_SINGLELINE; break;
    default: format = DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if (style & SS_ENDELLIPSIS)
        format |= DT_END_ELLIPSIS;
    // DrawTextW centres vertically only with DT_SINGLELINE, so the wrapping types keep their text
    // at the top.
    if ((style & SS_CENTERIMAGE) && !(format & DT_WORDBREAK))
        format |= DT_VCENTER | DT_SINGLELINE;
    const std::u16string text = WindowText(Handle());
    if (text.empty())
        return;
    RECT area = client;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

void StaticControl::Describe(ControlDescription& description)
{
    description.kind = "static";
}

}  // namespace nimbrel::controls
