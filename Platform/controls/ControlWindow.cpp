/*
 * Answers the messages all controls share: font, painting, focus, enabling and the tap that takes
 * the focus. Changes only invalidate the window; the next WM_PAINT runs OnPaint, which prepares
 * the device context and calls the derived class's Paint. Publish hands the derived class's
 * Describe result to the shared table, and IsQuery tells ControlProc after which messages to skip
 * that.
 */
#include "controls/ControlWindow.h"

namespace nimbrel::controls {

HFONT ControlWindow::Font() const
{
    return font_ ? font_ : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void ControlWindow::Notify(WORD code) const
{
    const HWND parent = GetParent(hwnd_);
    if (!parent)
        return;
    // The parent handles this before the call returns and may destroy the control meanwhile, which
    // deletes this object. Code that runs after a notification must not assume its members still
    // exist.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), code), reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT ControlWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Repaint();
        return 0;
    case WM_GETFONT:
        // Returns the font as it was set, so null still tells the caller that the system font is
        // in use.
        return reinterpret_cast<LRESULT>(font_);
    case WM_PAINT:
        return OnPaint();
    case WM_ERASEBKGND:
        return 1;  // Paint covers the whole client area
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocusChanged(message == WM_SETFOCUS);
        Repaint();
        return 0;
    case WM_ENABLE:
        Repaint();
        return 0;
    case WM_LBUTTONDOWN:
        // A tap moves the focus to a control the keys could move it to.
        if ((Style() & WS_TABSTOP) && IsEnabled() && !HasFocus())
            SetFocus(hwnd_);
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

void ControlWindow::Publish()
{
    // Starts from an empty description each time, so a field that Describe leaves unset does not
    // keep an earlier value.
    ControlDescription description;
    Describe(description);
    PublishDescription(hwnd_, std::move(description));
}

// Leaving a query out of this list only costs a needless publication. Adding a message that
// changes the control would leave its published description out of date.
bool ControlWindow::IsQuery(UINT message)
{
    switch (message) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETDLGCODE:
    case WM_GETFONT:
    case WM_NCHITTEST:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case LB_GETCOUNT:
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
    case LB_GETCURSEL:
    case LB_GETSEL:
    case LB_GETITEMDATA:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_GETTOPINDEX:
    case LB_GETITEMHEIGHT:
    case LB_GETCARETINDEX:
    case EM_GETSEL:
    case EM_GETLIMITTEXT:
    case EM_GETINPUTMODE:
    case EM_GETMODIFY:
    case EM_GETPASSWORDCHAR:
    case EM_GETLINECOUNT:
    case BM_GETCHECK:
    case BM_GETSTATE:
    case PBM_GETPOS:
    case PBM_GETRANGE:
    case UDM_GETPOS:
    case UDM_GETPOS32:
    case UDM_GETRANGE:
    case UDM_GETRANGE32:
    case UDM_GETBUDDY:
        return true;
    default:
        return false;
    }
}

LRESULT ControlWindow::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd_, &paint);
    if (!dc)
        return 0;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const HGDIOBJ previousFont = SelectObject(dc, Font());
    Paint(dc, client);
    // The device context gets its own font back before EndPaint releases it, so the control's font
    // does not stay selected there.
    SelectObject(dc, previousFont);
    EndPaint(hwnd_, &paint);
    return 0;
}

}  // namespace nimbrel::controls
