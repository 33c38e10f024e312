// Keys and taps on the list view: Up and Down move the selection, the
// Action key reports NM_RETURN for the focused item, a tap selects the item
// under it and reports NM_CLICK.
#include "controls/ListView.h"

namespace nimbrel::controls {

int ListView::FocusedItem() const
{
    return items_.Next(-1, LVNI_FOCUSED);
}

void ListView::MoveFocusTo(int index)
{
    if (!(Style() & LVS_SINGLESEL))
        ChangeState(-1, 0, LVIS_SELECTED);
    ChangeState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(index, false);
}

LRESULT ListView::DialogCode(const MSG* message) const
{
    const LRESULT keepArrows = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (!message || message->message != WM_KEYDOWN)
        return keepArrows;
    // As on the phone, Up on the first row and Down on the last one go on to
    // the dialog's other controls.
    const int focused = FocusedItem();
    if (message->wParam == VK_UP && (items_.Count() == 0 || focused == 0))
        return DLGC_WANTCHARS;
    if (message->wParam == VK_DOWN && (items_.Count() == 0 || focused == items_.Count() - 1))
        return DLGC_WANTCHARS;
    return keepArrows;
}

LRESULT ListView::OnKeyDown(WPARAM key, LPARAM flags)
{
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        if (items_.Count() == 0)
            return 0;
        const int focused = FocusedItem();
        int target = focused < 0 ? 0 : focused + (key == VK_DOWN ? 1 : -1);
        if (!items_.Valid(target))
            return 0;
        MoveFocusTo(target);
        return 0;
    }
    case VK_RETURN: {
        NMITEMACTIVATE notice{};
        notice.iItem = FocusedItem();
        Notify(NM_RETURN, notice.hdr);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd_, WM_KEYDOWN, key, flags);
    }
}

LRESULT ListView::OnTap(LPARAM position)
{
    const POINT point{short(LOWORD(position)), short(HIWORD(position))};
    if (GetFocus() != hwnd_)
        SetFocus(hwnd_);
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int index = HitTest(&hit);
    if (index >= 0)
        MoveFocusTo(index);
    else
        ChangeState(-1, 0, LVIS_SELECTED);
    NMITEMACTIVATE notice{};
    notice.iItem = index;
    notice.ptAction = point;
    Notify(NM_CLICK, notice.hdr);
    return 0;
}

}  // namespace nimbrel::controls
