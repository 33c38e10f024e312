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
    case kDescribeMessage:
        if (!lParam)
            return FALSE;
        Describe(*reinterpret_cast<ControlDescription*>(lParam));
        return TRUE;
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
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
    SelectObject(dc, previousFont);
    EndPaint(hwnd_, &paint);
    return 0;
}

}  // namespace nimbrel::controls
