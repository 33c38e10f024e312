/*
 * Moves and resizes child controls to fit the dialog's actual size. Window rectangles come from
 * the platform in screen coordinates, while child windows are placed in their parent's client
 * coordinates, so a position read from a window is converted before a control is moved to it. A
 * control that the dialog does not have is skipped.
 */
#include "app/framework/ControlLayout.h"

#include "app/framework/ScreenScale.h"

namespace {

// The margin StretchAcross leaves at both sides, at 96 DPI.
constexpr int AcrossMargin = 7;

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// The control's rectangle in the dialog's client coordinates.
RECT ClientRectOf(HWND dialog, HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners; the null source
    // window stands for the screen.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Where, in screen coordinates, `moved` goes for its edge to line up with
// that of `reference`.
POINT AlignedPosition(const RECT& moved, const RECT& reference, ControlEdge edge)
{
    // Starting from the control's own corner leaves the other axis unchanged: aligning a control
    // that spans 30 to 80 with a right edge at 200 gives x = 200 - 50 = 150 and the old y.
    POINT position{moved.left, moved.top};
    switch (edge) {
    case ControlEdge::Left:
        position.x = reference.left;
        break;
    case ControlEdge::Right:
        position.x = reference.right - Width(moved);
        break;
    case ControlEdge::Top:
        position.y = reference.top;
        break;
    case ControlEdge::Bottom:
        position.y = reference.bottom - Height(moved);
        break;
    }
    return position;
}

}  // namespace

void LayoutControl(HWND parent, int controlId, LayoutMode mode)
{
    const HWND control = GetDlgItem(parent, controlId);
    if (!control)
        return;
    RECT client{};
    GetClientRect(parent, &client);
    RECT current{};
    // This rectangle is in screen coordinates and serves only for its width and height.
    GetWindowRect(control, &current);

    switch (mode) {
    case LayoutMode::Left:
        MoveWindow(control, 0, 0, Width(current), Height(client), TRUE);
        return;
    case LayoutMode::Right:
        MoveWindow(control, Width(client) - Width(current), 0, Width(current), Height(client), TRUE);
        return;
    case LayoutMode::Top:
        MoveWindow(control, 0, 0, Width(client), Height(current), TRUE);
        return;
    case LayoutMode::Bottom:
        MoveWindow(control, 0, client.bottom - Height(current), Width(client), Height(current), TRUE);
        return;
    case LayoutMode::Fill:
    default:
        MoveWindow(control, 0, 0, Width(client), Height(client), TRUE);
        return;
    }
}

void AlignControls(HWND dialog, ControlEdge edge, int referenceId, std::initializer_list<int> controlIds)
{
    const HWND reference = GetDlgItem(dialog, referenceId);
    if (!reference)
        return;
    RECT referenceRect{};
    GetWindowRect(reference, &referenceRect);
    for (const int id : controlIds) {
        const HWND control = GetDlgItem(dialog, id);
        if (!control)
            continue;
        RECT rect{};
        GetWindowRect(control, &rect);
        POINT position = AlignedPosition(rect, referenceRect, edge);
        // AlignedPosition works in screen coordinates, but SetWindowPos expects a child's position
        // relative to the client area.
        ScreenToClient(dialog, &position);
        SetWindowPos(control, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void StretchToBottom(HWND dialog, int controlId)
{
    const HWND control = GetDlgItem(dialog, controlId);
    if (!control)
        return;
    RECT client{};
    GetClientRect(dialog, &client);
    RECT onScreen{};
    GetWindowRect(control, &onScreen);
    // The top must be in client coordinates to be subtracted from the client height: with a height
    // of 300, a top of 40 and a left margin of 7, the control becomes 253 high.
    const RECT inDialog = ClientRectOf(dialog, control);
    // The dialogs fill the screen's width, so the control's distance from the
    // screen's left edge is its left margin; the same margin stays free below.
    const int height = Height(client) - inDialog.top - onScreen.left;
    SetWindowPos(control, nullptr, 0, 0, Width(onScreen), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StretchAcross(HWND dialog, std::initializer_list<int> controlIds)
{
    const int margin = Screen.Horizontal(AcrossMargin);
    RECT client{};
    GetClientRect(dialog, &client);
    for (const int id : controlIds) {
        const HWND control = GetDlgItem(dialog, id);
        if (!control)
            continue;
        const RECT rect = ClientRectOf(dialog, control);
        // Taking the margin off twice leaves it free on both sides; a margin of 7 in a client area
        // 240 wide gives a width of 226.
        SetWindowPos(control, nullptr, margin, rect.top, Width(client) - 2 * margin, Height(rect),
            SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
