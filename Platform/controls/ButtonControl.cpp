/*
 * Handles the messages of push buttons and check boxes and paints both. OnMessage is the entry
 * point: keys, taps and BM_CLICK all end in Click, which advances an automatic check box and then
 * notifies the parent. The kind is worked out from the window style on each use, so a BM_SETSTYLE
 * takes effect without other bookkeeping. check_, pushed_ and tapped_ hold the remaining state,
 * and the paint methods read the first two. The dialog functions at the end reach a button through
 * messages alone.
 */
#include "controls/ButtonControl.h"

#include <algorithm>
#include <string>
#include <utility>

#include "controls/ControlClasses.h"
#include "controls/ControlPaint.h"

namespace nimbrel::controls {
namespace {

const ControlClass buttonClass(WC_BUTTONW, ControlProc<ButtonControl>);

// The buffer has one character more than the text because GetWindowTextW counts the terminator in
// the size it is given. The second resize cuts to what was copied: "OK" needs 3 characters and
// ends with 2.
std::u16string WindowText(HWND hwnd)
{
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// WM_GETDLGCODE may come without a message, with lParam 0, so null simply means that no key is
// asked about.
bool IsKeyDown(const MSG* message, WPARAM key)
{
    return message && message->message == WM_KEYDOWN && message->wParam == key;
}

}  // namespace

// Every type not listed here, default push buttons included, is treated as a push button.
ButtonControl::Kind ButtonControl::ButtonKind() const
{
    switch (Style() & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return Kind::CheckBox;
    case BS_3STATE:
    case BS_AUTO3STATE: return Kind::ThreeState;
    default: return Kind::Push;
    }
}

bool ButtonControl::IsAutomatic() const
{
    const DWORD type = Style() & BS_TYPEMASK;
    return type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE;
}

bool ButtonControl::IsDefault() const
{
    return (Style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

LRESULT ButtonControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return OnGetDlgCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        return OnKeyDown(wParam);
    case WM_CHAR:
        return 0;  // the keys were handled as they went down
    // The base class goes first, so that the repaint finds the new text in the window.
    case WM_SETTEXT: {
        const LRESULT result = ControlWindow::OnMessage(message, wParam, lParam);
        Repaint();
        return result;
    }
    // check_ can still hold a mark from before a style change, so a push button answers unchecked
    // whatever the field says.
    case BM_GETCHECK:
        return ButtonKind() == Kind::Push ? BST_UNCHECKED : check_;
    case BM_SETCHECK:
        return OnSetCheck(wParam);
    case BM_GETSTATE:
        // The check value takes the low two bits and the flags lie above it: a checked box with
        // the focus gives 1 | 8 = 9.
        return static_cast<LRESULT>(check_ | (pushed_ ? BST_PUSHED : 0) | (HasFocus() ? BST_FOCUS : 0));
    case BM_SETSTATE:
        return OnSetState(wParam != 0);
    // Replaces the low 16 bits, where the button styles are, and keeps the window styles above
    // them: 0x50010003 with a new style of 2 becomes 0x50010002.
    case BM_SETSTYLE: {
        const DWORD style = (Style() & ~0xFFFFUL) | LOWORD(wParam);
        SetWindowLongW(Handle(), GWL_STYLE, static_cast<LONG>(style));
        if (LOWORD(lParam))
            Repaint();
        return 0;
    }
    case BM_CLICK:
        Click();
        return 0;
    // A press on a disabled button does not arm the tap, so enabling it before the release causes
    // no click.
    case WM_LBUTTONDOWN:
        tapped_ = IsEnabled();
        return ControlWindow::OnMessage(message, wParam, lParam);
    case WM_LBUTTONUP:
        return OnTapEnd(lParam);
    default:
        return ControlWindow::OnMessage(message, wParam, lParam);
    }
}

// Claims keys from the dialog manager, which would otherwise act on them itself. The keys claimed
// here must match those that OnKeyDown turns into a click.
LRESULT ButtonControl::OnGetDlgCode(const MSG* message) const
{
    LRESULT code = DLGC_BUTTON;
    if (ButtonKind() == Kind::Push)
        code |= IsDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
    // The Action key clicks the focused button itself; Left and Right click
    // a check box. Up and Down stay with the dialog manager.
    if (IsKeyDown(message, VK_RETURN))
        code |= DLGC_WANTMESSAGE;
    if (ButtonKind() != Kind::Push && (IsKeyDown(message, VK_LEFT) || IsKeyDown(message, VK_RIGHT)))
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT ButtonControl::OnKeyDown(WPARAM key)
{
    if (key == VK_RETURN || key == VK_SPACE) {
        Click();
        return 0;
    }
    if (ButtonKind() != Kind::Push && (key == VK_LEFT || key == VK_RIGHT)) {
        Click();
        return 0;
    }
    // In WM_NEXTDLGCTL, wParam 1 means the previous control and 0 the next; the FALSE in lParam
    // marks wParam as a direction and not a window handle. The message is posted, so the focus
    // moves after this key has been handled.
    if (key == VK_UP || key == VK_DOWN) {
        // Reached the button only when no dialog manager took it: move on.
        if (const HWND parent = GetParent(Handle()))
            PostMessageW(parent, WM_NEXTDLGCTL, key == VK_UP ? 1 : 0, FALSE);
        return 0;
    }
    return 0;
}

// A tap that began on the button clicks it when it ends on it too, as the
// Action key would.
LRESULT ButtonControl::OnTapEnd(LPARAM point)
{
    // The flag is cleared whatever follows, so one press gives at most one click. The enabled
    // state is tested again because it may have changed during the tap.
    if (!std::exchange(tapped_, false) || !IsEnabled())
        return 0;
    RECT client{};
    GetClientRect(Handle(), &client);
    // The coordinates are signed: a release 5 pixels left of the button arrives as 0xFFFB and must
    // become -5, not 65531.
    const POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    if (PtInRect(&client, at))
        Click();
    return 0;
}

// Sets the mark without sending BN_CLICKED, so a program can call this from its click handler
// without setting off another click.
LRESULT ButtonControl::OnSetCheck(WPARAM check)
{
    const Kind kind = ButtonKind();
    if (kind == Kind::Push)
        return 0;
    // A two-state box has no indeterminate mark and shows checked instead. Other nonzero values
    // count as checked too.
    UINT next = BST_UNCHECKED;
    if (check == BST_INDETERMINATE)
        next = kind == Kind::ThreeState ? BST_INDETERMINATE : BST_CHECKED;
    else if (check != BST_UNCHECKED)
        next = BST_CHECKED;
    if (next != check_) {
        check_ = next;
        Repaint();
    }
    return 0;
}

LRESULT ButtonControl::OnSetState(bool pushed)
{
    if (pushed != pushed_) {
        pushed_ = pushed;
        Repaint();
    }
    return 0;
}

// The common end of keys, taps and BM_CLICK. A disabled button neither changes nor notifies.
void ButtonControl::Click()
{
    if (!IsEnabled())
        return;
    if (IsAutomatic()) {
        // Two states toggle; three states go round unchecked, checked, indeterminate and back to
        // unchecked.
        UINT next = check_ == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
        if (ButtonKind() == Kind::ThreeState)
            next = check_ == BST_UNCHECKED ? BST_CHECKED : (check_ == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
        check_ = next;
        Repaint();
    }
    // Sent after the change, so a handler that asks for the check state gets the new one. A box
    // that is not automatic keeps its mark until the program sets it.
    Notify(BN_CLICKED);
}

void ButtonControl::Paint(HDC dc, const RECT& client)
{
    if (ButtonKind() == Kind::Push)
        PaintPushButton(dc, client);
    else
        PaintCheckBox(dc, client);
}

// PrepareColors fills the whole client area first; the face is one pixel smaller on each side,
// which leaves a rim in the parent's background colour.
void ButtonControl::PaintPushButton(HDC dc, const RECT& client)
{
    const Colors colors = PrepareColors(Handle(), dc, WM_CTLCOLORBTN, client, COLOR_BTNTEXT, COLOR_WINDOW);
    const bool focused = HasFocus();
    RECT face = client;
    InflateRect(&face, -1, -1);
    COLORREF faceColor = GetSysColor(COLOR_BTNFACE);
    COLORREF textColor = colors.text;
    if (focused || pushed_) {
        faceColor = FocusColor();
        textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    FillSolid(dc, face, faceColor);
    const int frame = IsDefault() || focused ? FocusFrameWidth() : 1;
    FrameSolid(dc, face, focused ? Blend(FocusColor(), RGB(0, 0, 0), 64) : FrameColor(), frame);
    SetTextColor(dc, IsEnabled() ? textColor : GetSysColor(COLOR_GRAYTEXT));
    const std::u16string text = WindowText(Handle());
    RECT area = face;
    InflateRect(&area, -Scale(4), 0);
    // DT_VCENTER works only together with DT_SINGLELINE, so wrapped text starts at the top of the
    // face.
    const UINT format = (Style() & BS_MULTILINE) ? (DT_CENTER | DT_WORDBREAK)
                                                  : (DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (!text.empty())
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

void ButtonControl::PaintCheckBox(HDC dc, const RECT& client)
{
    const Colors colors = PrepareColors(Handle(), dc, WM_CTLCOLORSTATIC, client, COLOR_WINDOWTEXT, COLOR_WINDOW);
    const bool focused = HasFocus();
    COLORREF textColor = colors.text;
    // The focus colour covers the background the parent chose, so the parent's text colour has to
    // give way as well.
    if (focused) {
        FillSolid(dc, client, FocusColor());
        textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    const int line = LineHeight(dc);
    // The box follows the text height but never exceeds the control: at 96 DPI a 20-pixel line
    // asks for 18, and a control 16 pixels high limits it to 16.
    const int boxSize = std::min<int>(std::max(Scale(11), line - Scale(2)), client.bottom - client.top);
    const int margin = Scale(3);
    const bool boxRight = (Style() & BS_LEFTTEXT) != 0;
    const int top = client.top + (client.bottom - client.top - boxSize) / 2;
    RECT box{};
    box.left = boxRight ? client.right - margin - boxSize : client.left + margin;
    box.right = box.left + boxSize;
    box.top = top;
    box.bottom = top + boxSize;
    FillSolid(dc, box, GetSysColor(COLOR_WINDOW));
    FrameSolid(dc, box, focused ? Blend(FocusColor(), RGB(0, 0, 0), 96) : FrameColor(), std::max(1, Scale(1)));
    const COLORREF markColor = IsEnabled() ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    RECT inner = box;
    InflateRect(&inner, -std::max(1, Scale(1)), -std::max(1, Scale(1)));
    if (check_ == BST_CHECKED)
        DrawCheckMark(dc, inner, markColor);
    else if (check_ == BST_INDETERMINATE) {
        // The indeterminate mark is a filled grey square, set in from the frame so that it stays
        // distinct from it.
        InflateRect(&inner, -Scale(2), -Scale(2));
        FillSolid(dc, inner, GetSysColor(COLOR_GRAYTEXT));
    }
    SetTextColor(dc, IsEnabled() ? textColor : GetSysColor(COLOR_GRAYTEXT));
    const std::u16string text = WindowText(Handle());
    RECT area = client;
    // The text gets what the box leaves free, on the left of it with BS_LEFTTEXT and otherwise on
    // the right.
    if (boxRight) {
        area.left += margin;
        area.right = box.left - margin;
    } else {
        area.left = box.right + margin * 2;
        area.right -= margin;
    }
    const UINT format = (Style() & BS_MULTILINE) ? (DT_LEFT | DT_WORDBREAK)
                                                  : (DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    if (!text.empty())
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

// An indeterminate box is described as not checked. For a push button `checked` is left as it
// came.
void ButtonControl::Describe(ControlDescription& description)
{
    if (ButtonKind() == Kind::Push) {
        description.kind = "button";
        return;
    }
    description.kind = "checkbox";
    description.checked = check_ == BST_CHECKED;
}

}  // namespace nimbrel::controls

using namespace nimbrel::controls;

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check)
{
    const HWND button = GetDlgItem(dialog, id);
    if (!button)
        return FALSE;
    SendMessageW(button, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing control gives 0, the same value as BST_UNCHECKED, so the caller cannot tell the two
// apart.
UINT WINAPI IsDlgButtonChecked(HWND dialog, int id)
{
    const HWND button = GetDlgItem(dialog, id);
    if (!button)
        return 0;
    return static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0));
}
