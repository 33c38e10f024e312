/*
 * Steps a number, or the selection of a list box, with the Left and Right keys. SetBuddy decides
 * between the two modes. With a list box as buddy this window shrinks to zero width, and position
 * and steps are passed on by message, so the list box's selection is the position. With another
 * buddy, or none, position_ holds the value, Step asks the parent before changing it, and
 * ShowInBuddy writes it as text if the style asks for that. JoinSpinner and LeaveSpinner save and
 * restore the window's place and tab stop between the modes.
 */
#include "controls/UpDownControl.h"

#include <algorithm>
#include <string>

#include "controls/ControlClasses.h"
#include "controls/ControlPaint.h"
#include "controls/SpinnerLink.h"

namespace nimbrel::controls {
namespace {

const ControlClass upDownClass(UPDOWN_CLASSW, ControlProc<UpDownControl>);

bool IsKeyDown(const MSG* message, WPARAM key)
{
    return message && message->message == WM_KEYDOWN && message->wParam == key;
}

bool IsListBox(HWND hwnd)
{
    // A class name too long for the buffer is cut off at 15 characters and still cannot match the
    // shorter list box name. The comparison ignores case, as window class names do.
    WCHAR name[16] = {};
    return hwnd && GetClassNameW(hwnd, name, 16) > 0 && lstrcmpiW(name, WC_LISTBOXW) == 0;
}

}  // namespace

LRESULT UpDownControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // The buddy is the sibling just before this window in z-order, so it has to exist before
        // this control is created.
        if (Style() & UDS_AUTOBUDDY)
            SetBuddy(GetWindow(Handle(), GW_HWNDPREV));
        return 0;
    case WM_DESTROY:
        // The list box may already be gone, as windows of one parent are destroyed in turn; if it
        // is still there, it must forget this handle.
        if (listBuddy_ && IsWindow(buddy_))
            SendMessageW(buddy_, kSpinnerAttachMessage, 0, 0);
        return 0;
    case UDM_SETBUDDY:
        return SetBuddy(reinterpret_cast<HWND>(wParam));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(buddy_);
    case UDM_SETRANGE:
        // The high end is in the low word here, the reverse of PBM_SETRANGE. Both are signed
        // 16-bit values.
        high_ = static_cast<short>(LOWORD(lParam));
        low_ = static_cast<short>(HIWORD(lParam));
        position_ = Clamp(position_);
        Repaint();
        return 0;
    case UDM_GETRANGE:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(high_), static_cast<WORD>(low_)));
    case UDM_SETRANGE32:
        low_ = static_cast<int>(wParam);
        high_ = static_cast<int>(lParam);
        position_ = Clamp(position_);
        Repaint();
        return 0;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = low_;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = high_;
        return 0;
    case UDM_SETPOS:
        return SetPosition(static_cast<short>(LOWORD(lParam)));
    case UDM_SETPOS32:
        return SetPosition(static_cast<int>(lParam));
    case UDM_GETPOS:
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(Position()), 0));
    case UDM_GETPOS32:
        // The BOOL is the message's error flag: FALSE tells the caller that the position is valid.
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return Position();
    case WM_GETDLGCODE: {
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        // Asked about a particular key, the control claims just Left and Right, so Tab, Enter, Up
        // and Down stay with the dialog's own navigation. Without a message it answers for the
        // arrows in general.
        if (IsKeyDown(key, VK_LEFT) || IsKeyDown(key, VK_RIGHT))
            return DLGC_WANTARROWS | DLGC_WANTMESSAGE;
        return key ? 0 : DLGC_WANTARROWS;
    }
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT)
            Step(wParam == VK_LEFT ? -1 : 1);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The spinner shows the focus in its list box.
        if (listBuddy_ && IsWindow(buddy_))
            SendMessageW(buddy_, kSpinnerAttachMessage, reinterpret_cast<WPARAM>(Handle()), 0);
        return ControlWindow::OnMessage(message, wParam, lParam);
    case kSpinnerMovedMessage:
        return 0;  // the position is read from the list box
    default:
        return ControlWindow::OnMessage(message, wParam, lParam);
    }
}

bool UpDownControl::BuddyIsListBox() const
{
    // The kind of buddy was settled in SetBuddy, but the buddy can be destroyed on its own later,
    // so its handle is checked at each use.
    return listBuddy_ && IsWindow(buddy_);
}

LRESULT UpDownControl::SetBuddy(HWND buddy)
{
    const HWND previous = buddy_;
    // The old list box is released before buddy_ is overwritten. Setting the same list box again
    // skips this and simply attaches it once more.
    if (listBuddy_ && IsWindow(previous) && previous != buddy)
        SendMessageW(previous, kSpinnerAttachMessage, 0, 0);
    buddy_ = IsWindow(buddy) ? buddy : nullptr;
    // A null buddy counts as no list box, so clearing the buddy takes the path below, where
    // AlignWithBuddy and ShowInBuddy return at once.
    listBuddy_ = IsListBox(buddy_);
    if (listBuddy_) {
        SendMessageW(buddy_, kSpinnerAttachMessage, reinterpret_cast<WPARAM>(Handle()), 0);
        JoinSpinner();
        return reinterpret_cast<LRESULT>(previous);
    }
    // Before AlignWithBuddy, which measures this window's width: after a spinner that width is
    // zero until LeaveSpinner restores it, and restoring later would undo the alignment.
    LeaveSpinner();
    AlignWithBuddy();
    ShowInBuddy();
    return reinterpret_cast<LRESULT>(previous);
}

void UpDownControl::JoinSpinner()
{
    // The list box is the spinner now: this window takes no room and no
    // focus of its own. (Hiding it would not last: a window made visible is
    // shown after its WM_CREATE, where UDS_AUTOBUDDY finds the buddy.)
    const HWND parent = GetParent(Handle());
    // Saved only on entering the spinner. When one list box replaces another, the window is
    // already zero wide and without its tab stop, and saving again would lose the real values.
    if (!inSpinner_) {
        GetWindowRect(Handle(), &rectBefore_);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rectBefore_), 2);
        tabStopBefore_ = (Style() & WS_TABSTOP) != 0;
        inSpinner_ = true;
    }
    SetWindowLongW(Handle(), GWL_STYLE, static_cast<LONG>(Style() & ~static_cast<DWORD>(WS_TABSTOP)));
    RECT buddyRect{};
    GetWindowRect(buddy_, &buddyRect);
    // GetWindowRect gives screen coordinates while MoveWindow wants the parent's, so the rectangle
    // is converted as its two corner points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&buddyRect), 2);
    MoveWindow(Handle(), buddyRect.right, buddyRect.top, 0, buddyRect.bottom - buddyRect.top, FALSE);
}

void UpDownControl::LeaveSpinner()
{
    if (!inSpinner_)
        return;
    inSpinner_ = false;
    // The tab stop returns only if the window had one before it joined the spinner.
    if (tabStopBefore_)
        SetWindowLongW(Handle(), GWL_STYLE, static_cast<LONG>(Style() | WS_TABSTOP));
    MoveWindow(Handle(), rectBefore_.left, rectBefore_.top, rectBefore_.right - rectBefore_.left,
        rectBefore_.bottom - rectBefore_.top, TRUE);
}

void UpDownControl::AlignWithBuddy()
{
    const DWORD style = Style();
    if (!buddy_ || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return;
    const HWND parent = GetParent(Handle());
    RECT buddyRect{};
    GetWindowRect(buddy_, &buddyRect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&buddyRect), 2);
    RECT own{};
    GetWindowRect(Handle(), &own);
    int width = own.right - own.left;
    if (width <= 0)
        width = Scale(16);
    // At least one pixel is left to the buddy: one 10 pixels wide limits the arrows to 9. The
    // outer max keeps the width from going negative for an empty buddy.
    width = std::min<int>(width, std::max<int>(0, buddyRect.right - buddyRect.left - 1));
    const int height = buddyRect.bottom - buddyRect.top;
    // The arrows take the buddy's end, which shrinks to make room.
    if (style & UDS_ALIGNRIGHT) {
        // For a buddy from 10 to 110 and a width of 16, the buddy ends at 94 and the arrows take
        // 94 to 110.
        MoveWindow(buddy_, buddyRect.left, buddyRect.top, buddyRect.right - buddyRect.left - width, height, TRUE);
        MoveWindow(Handle(), buddyRect.right - width, buddyRect.top, width, height, TRUE);
        return;
    }
    MoveWindow(buddy_, buddyRect.left + width, buddyRect.top, buddyRect.right - buddyRect.left - width, height, TRUE);
    MoveWindow(Handle(), buddyRect.left, buddyRect.top, width, height, TRUE);
}

int UpDownControl::Clamp(int position) const
{
    return std::clamp(position, std::min(low_, high_), std::max(low_, high_));
}

int UpDownControl::Position() const
{
    // With a list box this is the index of the selected entry, or LB_ERR (-1) when none is
    // selected.
    if (BuddyIsListBox())
        return static_cast<int>(SendMessageW(buddy_, LB_GETCURSEL, 0, 0));
    return position_;
}

LRESULT UpDownControl::SetPosition(int position)
{
    const int previous = Position();
    if (BuddyIsListBox()) {
        // The control's own range is not applied here: the index goes to the list box as it is,
        // and position_ stays unchanged.
        SendMessageW(buddy_, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
        return previous;
    }
    position_ = Clamp(position);
    ShowInBuddy();
    Repaint();
    return previous;
}

void UpDownControl::Step(int delta)
{
    const bool wrap = (Style() & UDS_WRAP) != 0;
    if (BuddyIsListBox()) {
        SendMessageW(buddy_, kSpinnerStepMessage, static_cast<WPARAM>(delta), wrap ? 1 : 0);
        return;
    }
    // Right moves towards the range's high end, wherever that is.
    const int direction = high_ >= low_ ? delta : -delta;
    // The parent is asked while position_ still holds the old value; a nonzero answer leaves
    // everything as it was.
    NMUPDOWN change{};
    change.hdr.hwndFrom = Handle();
    change.hdr.idFrom = static_cast<UINT_PTR>(Id());
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = position_;
    change.iDelta = direction;
    if (const HWND parent = GetParent(Handle())) {
        if (SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&change)))
            return;  // the parent refused the change
    }
    const int lowest = std::min(low_, high_);
    const int highest = std::max(low_, high_);
    // Read after the notification, because the parent may have set the position while handling it.
    int next = position_ + direction;
    if (next > highest)
        next = wrap ? lowest : highest;
    if (next < lowest)
        next = wrap ? highest : lowest;
    // At the high end of 0 to 5, a step up gives 6, which becomes 0 with UDS_WRAP and 5 without;
    // in the second case nothing changed and nothing is redrawn.
    if (next == position_)
        return;
    position_ = next;
    ShowInBuddy();
    Repaint();
}

void UpDownControl::ShowInBuddy() const
{
    // A list box shows its own entries, so the number is written only to other buddies, and only
    // with UDS_SETBUDDYINT.
    if (!buddy_ || listBuddy_ || !(Style() & UDS_SETBUDDYINT))
        return;
    const std::string digits = std::to_string(position_);
    // Digits and the minus sign are ASCII, so widening each char gives valid UTF-16.
    const std::u16string text(digits.begin(), digits.end());
    SetWindowTextW(buddy_, text.c_str());
}

void UpDownControl::Paint(HDC dc, const RECT& client)
{
    if (BuddyIsListBox())
        return;  // the list box draws the spinner
    const Colors colors = PrepareColors(Handle(), dc, WM_CTLCOLORBTN, client, COLOR_BTNTEXT, COLOR_WINDOW);
    const bool focused = HasFocus();
    FillSolid(dc, client, GetSysColor(COLOR_BTNFACE));
    FrameSolid(dc, client, focused ? FocusColor() : FrameColor(), focused ? FocusFrameWidth() : 1);
    const COLORREF arrow = IsEnabled() ? (focused ? FocusColor() : colors.text) : GetSysColor(COLOR_GRAYTEXT);
    RECT first = client;
    RECT second = client;
    InflateRect(&first, -Scale(3), -Scale(3));
    InflateRect(&second, -Scale(3), -Scale(3));
    if (Style() & UDS_HORZ) {
        // The shared edge is set after the insets, so the halves meet in the middle and only the
        // outer edges keep the margin.
        first.right = second.left = client.left + (client.right - client.left) / 2;
        DrawArrow(dc, first, Direction::Left, arrow);
        DrawArrow(dc, second, Direction::Right, arrow);
        return;
    }
    first.bottom = second.top = client.top + (client.bottom - client.top) / 2;
    DrawArrow(dc, first, Direction::Up, arrow);
    DrawArrow(dc, second, Direction::Down, arrow);
}

void UpDownControl::Describe(ControlDescription& description)
{
    description.kind = "updown";
    // Position() rather than position_, so that a spinner reports its list box's selection; the
    // range is still this control's own.
    description.position = Position();
    description.low = low_;
    description.high = high_;
    description.buddy = buddy_;
}

}  // namespace nimbrel::controls
