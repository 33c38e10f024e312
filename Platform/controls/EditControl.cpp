/*
 * Applies window messages to an EditBuffer and draws the result. Typing and deleting end in
 * Changed(), caret keys in Moved(), and both ask for a repaint. Scrolling is settled in Paint(),
 * because measuring needs a device context; until then scrollToCaret_ records that the caret must
 * be brought into view. A keypad letter stays replaceable while tap_ is pending, and CommitTap()
 * ends that state. swallowChar_ links a key press to the WM_CHAR that follows it, so that one key
 * does not act twice.
 */
#include "controls/EditControl.h"

#include <algorithm>
#include <cwctype>

#include "controls/ControlClasses.h"
#include "controls/ControlPaint.h"
#include "controls/DialogAccess.h"

namespace nimbrel::controls {
namespace {

const ControlClass editClass(WC_EDITW, ControlProc<EditControl>);

constexpr UINT_PTR kTapTimer = 1;

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Width of the input-mode sign shown at the right of a focused field.
int ModeSignWidth()
{
    return Scale(22);
}

}  // namespace

LRESULT EditControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const LRESULT result = ControlWindow::OnMessage(message, wParam, lParam);
        OnCreate(reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return result;
    }
    case WM_SETTEXT:
        return OnSetText(reinterpret_cast<LPCWSTR>(lParam));
    case WM_GETTEXT:
        return OnGetText(wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(buffer_.Length());
    case WM_GETDLGCODE:
        return OnGetDlgCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        return OnKeyDown(static_cast<UINT>(wParam));
    case WM_CHAR:
        return OnChar(static_cast<char16_t>(wParam));
    case WM_HOTKEY:
        return OnHotKey(lParam);
    case WM_TIMER:
        if (wParam == kTapTimer)
            CommitTap();
        return 0;
    case WM_SIZE:
        // A new width can wrap the text anew and hide the caret, so the next Paint() looks for it.
        scrollToCaret_ = true;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = ControlWindow::OnMessage(message, wParam, lParam);
        Notify(message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return result;
    }
    case WM_CLEAR:
        if (!IsReadOnly() && buffer_.HasSelection() && buffer_.ReplaceSelection(u"", false))
            Changed();
        return 0;
    case EM_GETSEL:
        return OnGetSel(reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
    case EM_SETSEL:
        return OnSetSel(wParam, lParam);
    case EM_REPLACESEL:
        return OnReplaceSel(reinterpret_cast<LPCWSTR>(lParam));
    case EM_LIMITTEXT:
        buffer_.SetLimit(static_cast<std::size_t>(static_cast<DWORD>(wParam)));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(buffer_.Limit());
    case EM_SETREADONLY:
        return OnSetReadOnly(wParam != 0);
    case EM_SETINPUTMODE:
        return OnSetInputMode(lParam);
    case EM_GETINPUTMODE:
        return inputMode_;
    case EM_GETMODIFY:
        return modified_ ? TRUE : FALSE;
    case EM_SETMODIFY:
        modified_ = wParam != 0;
        return 0;
    case EM_SETPASSWORDCHAR:
        // Zero brings back the asterisk; masking itself hangs on ES_PASSWORD alone. The mirrored
        // text is made of this character and must be renewed.
        passwordChar_ = wParam ? static_cast<char16_t>(wParam) : u'*';
        MirrorWindowText();
        Repaint();
        return 0;
    case EM_GETPASSWORDCHAR:
        return IsPassword() ? passwordChar_ : 0;
    case EM_GETLINECOUNT:
        return OnLineCount();
    case EM_SCROLLCARET:
        scrollToCaret_ = true;
        Repaint();
        return TRUE;
    default:
        return ControlWindow::OnMessage(message, wParam, lParam);
    }
}

// The text goes into the buffer without Changed(), so a new field counts as unmodified and its
// parent gets no EN_CHANGE.
LRESULT EditControl::OnCreate(const CREATESTRUCTW* create)
{
    // A name with nothing above its low 16 bits is an ordinal, not a string to read.
    if (create && create->lpszName && (reinterpret_cast<ULONG_PTR>(create->lpszName) >> 16) != 0)
        buffer_.SetText(create->lpszName);
    if (create && (create->style & ES_NUMBER))
        inputMode_ = IM_NUMBERS;
    MirrorWindowText();
    return TRUE;
}

// The mask has one character for each UTF-16 unit, so positions in the shown text and in the
// buffer are the same; layout, caret and selection rely on it. Line breaks are masked too, so a
// password has no paragraphs.
std::u16string EditControl::Shown() const
{
    if (!IsPassword())
        return buffer_.Text();
    return std::u16string(buffer_.Length(), passwordChar_);
}

void EditControl::MirrorWindowText()
{
    // The window's own text is what the window tree shows: never a password.
    const std::u16string shown = Shown();
    // Called directly, because a WM_SETTEXT sent to the window would come back to OnSetText(),
    // which ends here again.
    DefWindowProcW(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
}

// Call it after the buffer has changed: the mirror copies the new text, and EN_CHANGE goes last so
// that the parent's handler reads the new content.
void EditControl::Changed()
{
    modified_ = true;
    scrollToCaret_ = true;
    MirrorWindowText();
    Repaint();
    Notify(EN_CHANGE);
}

// Setting caretPlaced_ keeps OnFocusChanged() from moving the caret to the end on the next focus.
void EditControl::Moved()
{
    caretPlaced_ = true;
    scrollToCaret_ = true;
    Repaint();
}

LRESULT EditControl::OnSetText(LPCWSTR text)
{
    // A letter left pending could let the next press replace a character of the new text at
    // tapPosition_.
    CommitTap();
    buffer_.SetText(text ? std::u16string_view(text) : std::u16string_view());
    caretPlaced_ = false;
    scrollX_ = 0;
    firstLine_ = 0;
    Changed();
    // Must follow Changed(), which sets the flag: text given by the program does not count as a
    // modification.
    modified_ = false;
    return TRUE;
}

// Copies the real text, also for a password field. The capacity includes the terminator: with room
// for 5, a text of 8 units yields 4 and a zero, and 4 is returned.
LRESULT EditControl::OnGetText(WPARAM capacity, LPWSTR buffer) const
{
    if (!buffer || capacity == 0)
        return 0;
    const std::size_t count = std::min<std::size_t>(buffer_.Length(), capacity - 1);
    std::copy_n(buffer_.Text().data(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

// Start goes into the low word, end into the high one: 3 to 7 gives 0x00070003. Positions above
// 0xFFFF give -1, but the pointers still receive them.
LRESULT EditControl::OnGetSel(DWORD* start, DWORD* end) const
{
    const auto first = static_cast<DWORD>(buffer_.SelectionStart());
    const auto last = static_cast<DWORD>(buffer_.SelectionEnd());
    if (start)
        *start = first;
    if (end)
        *end = last;
    if (first > 0xFFFF || last > 0xFFFF)
        return -1;
    return static_cast<LRESULT>(MAKELONG(first, last));
}

LRESULT EditControl::OnSetSel(WPARAM start, LPARAM end)
{
    CommitTap();
    // Positions are 32-bit: -1 may come as a 32-bit or a pointer-sized value.
    const int anchor = static_cast<int>(static_cast<DWORD>(start));
    const int caret = static_cast<int>(static_cast<DWORD>(end));
    // A negative start removes the selection and keeps the caret.
    if (anchor < 0) {
        buffer_.SetCaret(buffer_.Caret());
    } else {
        // A negative end means the end of the text: 0 and -1 select everything, with the caret
        // last.
        const std::size_t to = caret < 0 ? buffer_.Length() : static_cast<std::size_t>(caret);
        buffer_.Select(static_cast<std::size_t>(anchor), to);
    }
    Moved();
    return 0;
}

// Inserts as much as the limit allows, where TypeText() inserts all or nothing. The read-only
// style is not asked, and no EN_MAXTEXT is sent.
LRESULT EditControl::OnReplaceSel(LPCWSTR text)
{
    CommitTap();
    if (buffer_.ReplaceSelection(text ? std::u16string_view(text) : std::u16string_view(), false)) {
        caretPlaced_ = true;
        Changed();
    }
    return 0;
}

LRESULT EditControl::OnSetReadOnly(bool readOnly)
{
    CommitTap();
    DWORD style = Style();
    style = readOnly ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
    SetWindowLongW(Handle(), GWL_STYLE, static_cast<LONG>(style));
    Repaint();
    return TRUE;
}

// Values outside IM_SPELL to EIM_TEXT get FALSE and leave the mode as it is. In TypeKeypadKey()
// IM_NUMBERS types digits and the other modes cycle letters, except that an ES_NUMBER field takes
// digits in each mode.
LRESULT EditControl::OnSetInputMode(LPARAM mode)
{
    const int wanted = static_cast<int>(mode & EIM_MODE_MASK);
    if (wanted < IM_SPELL || wanted > EIM_TEXT)
        return FALSE;
    CommitTap();
    // Predictive and the default text mode spell here: there is no dictionary.
    inputMode_ = wanted;
    Repaint();
    return TRUE;
}

bool EditControl::IsKeypadKey(UINT key) const
{
    return (key >= '0' && key <= '9') || key == VK_TSTAR || key == VK_TPOUND;
}

// Tells the dialog manager which keys to leave to the field. The answer depends on the key at
// hand, so one without use here, such as Up on the first line, can still move the focus.
LRESULT EditControl::OnGetDlgCode(const MSG* message)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL;
    if (!message)
        return code | DLGC_WANTARROWS;
    if (message->message != WM_KEYDOWN)
        return code;
    const auto key = static_cast<UINT>(message->wParam);
    // Left and Right move the caret; Up and Down stay with the dialog
    // manager unless the caret can move to another line.
    if (key == VK_LEFT || key == VK_RIGHT)
        return code | DLGC_WANTARROWS | DLGC_WANTMESSAGE;
    if ((key == VK_UP || key == VK_DOWN) && IsMultiLine()) {
        // The stored lines may be older than the text or the size, so they are laid out again
        // before the caret's line is looked up.
        HDC dc = GetDC(Handle());
        if (dc) {
            const HGDIOBJ previous = SelectObject(dc, Font());
            RECT client{};
            GetClientRect(Handle(), &client);
            LayOut(dc, TextArea(client, HasFocus()));
            SelectObject(dc, previous);
            ReleaseDC(Handle(), dc);
        }
        const std::size_t line = layout_.LineOf(buffer_.Caret());
        const bool canMove = key == VK_UP ? line > 0 : line + 1 < layout_.Lines().size();
        return canMove ? (code | DLGC_WANTMESSAGE) : code;
    }
    if (IsKeypadKey(key) || key == VK_BACK || key == VK_DELETE)
        return code | DLGC_WANTMESSAGE;
    if (key == VK_RETURN && IsMultiLine() && (Style() & ES_WANTRETURN))
        return code | DLGC_WANTMESSAGE;
    return code;
}

LRESULT EditControl::OnKeyDown(UINT key)
{
    // Each key press starts afresh: a key whose character never arrived must not swallow the same
    // character from a later one.
    swallowChar_ = 0;
    if (IsKeypadKey(key)) {
        TypeKeypadKey(key);
        return 0;
    }
    CommitTap();
    switch (key) {
    case VK_LEFT:
        buffer_.MoveLeft();
        Moved();
        return 0;
    case VK_RIGHT:
        buffer_.MoveRight();
        Moved();
        return 0;
    case VK_HOME:
        buffer_.SetCaret(0);
        Moved();
        return 0;
    case VK_END:
        buffer_.SetCaret(buffer_.Length());
        Moved();
        return 0;
    case VK_UP:
    case VK_DOWN:
        MoveVertically(key == VK_UP);
        return 0;
    case VK_BACK:
        // The deletion happens on the key press; without this mark the backspace character that
        // follows would delete again in OnChar().
        swallowChar_ = u'\b';
        DeleteBeforeCaret();
        return 0;
    case VK_DELETE:
        if (!IsReadOnly() && buffer_.DeleteForward())
            Changed();
        return 0;
    case VK_RETURN:
        swallowChar_ = u'\r';
        if (IsMultiLine() && (Style() & ES_WANTRETURN)) {
            if (!IsReadOnly())
                TypeText(u"\r\n");
            return 0;
        }
        ConfirmDialogOf(Handle());
        return 0;
    default:
        return 0;
    }
}

// Types a digit, star or pound at once, or asks tap_ for a letter. A letter that replaces the
// previous one is exchanged in place: with tapPosition_ 4 and the caret at 5, units 4 to 5 are
// selected and replaced, and the caret is at 5 again. If the caret has moved or something is
// selected, the letter is inserted as a new one.
void EditControl::TypeKeypadKey(UINT key)
{
    const char16_t own = key == VK_TSTAR ? u'*' : (key == VK_TPOUND ? u'#' : static_cast<char16_t>(key));
    // The key's character may still come as WM_CHAR (TranslateMessage).
    swallowChar_ = own;
    if (IsReadOnly())
        return;
    if (inputMode_ == IM_NUMBERS || key == VK_TSTAR || key == VK_TPOUND || (Style() & ES_NUMBER)) {
        CommitTap();
        TypeText(std::u16string_view(&own, 1));
        return;
    }
    const auto tap = tap_.Press(key, static_cast<DWORD>(GetMessageTime()));
    if (!tap)
        return;
    if (tap->replacesPrevious && buffer_.Caret() == tapPosition_ + 1 && !buffer_.HasSelection()) {
        buffer_.Select(tapPosition_, tapPosition_ + 1);
        buffer_.ReplaceSelection(std::u16string_view(&tap->character, 1), true);
        Changed();
    } else {
        // Taken before typing, which replaces the selection and moves the caret past the new
        // letter.
        const std::size_t at = buffer_.SelectionStart();
        if (!TypeText(std::u16string_view(&tap->character, 1))) {
            // Nothing was inserted, so the next press must not try to replace a letter.
            tap_.Commit();
            return;
        }
        tapPosition_ = at;
    }
    // SetTimer with the same id restarts the wait, so the time runs from the latest press.
    SetTimer(Handle(), kTapTimer, MultiTap::kCycleMs, nullptr);
}

// The letter is already in the buffer, so no EN_CHANGE follows and the repaint only removes the
// underline. With no tap pending this does nothing, so callers need not check first.
void EditControl::CommitTap()
{
    if (!tap_.Pending())
        return;
    tap_.Commit();
    KillTimer(Handle(), kTapTimer);
    Repaint();
}

// Inserts typed text whole or not at all. With one unit left under the limit, a line break of two
// units is refused and the parent gets EN_MAXTEXT; no lone carriage return is left behind.
bool EditControl::TypeText(std::u16string_view text)
{
    if (!buffer_.ReplaceSelection(text, true)) {
        Notify(EN_MAXTEXT);
        return false;
    }
    caretPlaced_ = true;
    Changed();
    return true;
}

LRESULT EditControl::OnChar(char16_t character)
{
    if (swallowChar_ && character == swallowChar_) {
        swallowChar_ = 0;
        return 0;
    }
    swallowChar_ = 0;
    CommitTap();
    if (IsReadOnly())
        return 0;
    if (character == u'\b') {
        DeleteBeforeCaret();
        return 0;
    }
    if (character == u'\r' || character == u'\n') {
        if (IsMultiLine())
            TypeText(u"\r\n");
        return 0;
    }
    if (character < 0x20 || character == 0x7F)
        return 0;
    if ((Style() & ES_NUMBER) && !IsDigit(character))
        return 0;
    char16_t typed = character;
    // Case is changed for ASCII only; other characters are typed as they come.
    if ((Style() & ES_UPPERCASE) && typed < 0x80)
        typed = static_cast<char16_t>(std::towupper(typed));
    if ((Style() & ES_LOWERCASE) && typed < 0x80)
        typed = static_cast<char16_t>(std::towlower(typed));
    TypeText(std::u16string_view(&typed, 1));
    return 0;
}

// Shared by the Back key, the backspace character and WM_HOTKEY. The result matters to the last:
// on FALSE from OnHotKey(), FileDialog::FilterKey() cancels its dialog.
bool EditControl::DeleteBeforeCaret()
{
    CommitTap();
    if (IsReadOnly() || !buffer_.DeleteBackward())
        return false;
    caretPlaced_ = true;
    Changed();
    return true;
}

LRESULT EditControl::OnHotKey(LPARAM lParam)
{
    if (HIWORD(lParam) != VK_TBACK || (LOWORD(lParam) & MOD_KEYUP))
        return FALSE;
    return DeleteBeforeCaret() ? TRUE : FALSE;
}

// Posted rather than sent, so the focus moves after the present key message is finished. With
// lParam FALSE, wParam is a direction: 1 for the previous control, 0 for the next.
void EditControl::LeaveField(bool backwards)
{
    // Reached only when no dialog manager moved the focus for the key.
    if (const HWND parent = GetParent(Handle()))
        PostMessageW(parent, WM_NEXTDLGCTL, backwards ? 1 : 0, FALSE);
}

// Puts the caret at the position on the neighbouring line that is closest to its present x offset.
// Where there is no such line, and in a single-line field, the key leaves the field instead.
void EditControl::MoveVertically(bool up)
{
    if (!IsMultiLine()) {
        LeaveField(up);
        return;
    }
    HDC dc = GetDC(Handle());
    if (!dc)
        return;
    const HGDIOBJ previous = SelectObject(dc, Font());
    RECT client{};
    GetClientRect(Handle(), &client);
    LayOut(dc, TextArea(client, HasFocus()));
    const std::size_t line = layout_.LineOf(buffer_.Caret());
    const bool canMove = up ? line > 0 : line + 1 < layout_.Lines().size();
    if (canMove) {
        const int x = layout_.XOf(dc, buffer_.Caret());
        buffer_.SetCaret(layout_.PositionAt(dc, up ? line - 1 : line + 1, x));
    }
    SelectObject(dc, previous);
    ReleaseDC(Handle(), dc);
    if (!canMove) {
        LeaveField(up);
        return;
    }
    Moved();
}

LRESULT EditControl::OnLineCount()
{
    if (!IsMultiLine())
        return 1;
    HDC dc = GetDC(Handle());
    if (!dc)
        return 1;
    const HGDIOBJ previous = SelectObject(dc, Font());
    RECT client{};
    GetClientRect(Handle(), &client);
    LayOut(dc, TextArea(client, HasFocus()));
    SelectObject(dc, previous);
    ReleaseDC(Handle(), dc);
    return static_cast<LRESULT>(layout_.Lines().size());
}

void EditControl::OnFocusChanged(bool focused)
{
    if (focused) {
        // The phone puts the caret after the text a field was given.
        if (!caretPlaced_)
            buffer_.SetCaret(buffer_.Length());
        scrollToCaret_ = true;
        return;
    }
    CommitTap();
}

// If Scale() returned its argument, an unfocused field 100 wide would keep 4 to 96 for text. A
// focused editable field also gives up the sign's width, so lines can wrap differently with the
// focus. Callers therefore pass the focus state that Paint() uses, or their line numbers would not
// match the screen. A tiny field yields an empty area, never a negative one.
RECT EditControl::TextArea(const RECT& client, bool focused) const
{
    RECT area = client;
    const int frame = focused ? FocusFrameWidth() : 1;
    area.left += frame + Scale(3);
    area.right -= frame + Scale(3);
    area.top += frame + Scale(1);
    area.bottom -= frame + Scale(1);
    if (focused && !IsReadOnly())
        area.right -= ModeSignWidth();
    if (area.right < area.left)
        area.right = area.left;
    if (area.bottom < area.top)
        area.bottom = area.top;
    return area;
}

void EditControl::LayOut(HDC dc, const RECT& area)
{
    layout_.Build(dc, Shown(), area.right - area.left, IsMultiLine());
}

// Settles the scroll position on the way, after the layout and before the text. Text, underline
// and caret all start from originX and firstLine_, so they shift together.
void EditControl::Paint(HDC dc, const RECT& client)
{
    const bool focused = HasFocus();
    const bool editable = !IsReadOnly() && IsEnabled();
    const Colors colors = PrepareColors(
        Handle(), dc, editable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, client, COLOR_WINDOWTEXT, COLOR_WINDOW);
    RECT frame = client;
    const int frameWidth = focused ? FocusFrameWidth() : 1;
    if (!editable) {
        RECT inner = frame;
        InflateRect(&inner, -frameWidth, -frameWidth);
        FillSolid(dc, inner, Blend(colors.background, GetSysColor(COLOR_BTNFACE), 160));
    }
    FrameSolid(dc, frame, focused ? FocusColor() : FrameColor(), frameWidth);
    const COLORREF textColor = IsEnabled() ? colors.text : GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(dc, textColor);

    if (focused && !IsReadOnly()) {
        // The input-mode sign, as the phone shows it while a field is edited.
        RECT sign{client.right - frameWidth - Scale(2) - ModeSignWidth(), client.top + frameWidth,
            client.right - frameWidth - Scale(2), client.top + frameWidth + LineHeight(dc) + Scale(2)};
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        const char16_t* mode = inputMode_ == IM_NUMBERS ? u"123" : u"abc";
        DrawTextW(dc, mode, -1, &sign, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SetTextColor(dc, textColor);
    }

    const RECT area = TextArea(client, focused);
    const std::u16string shown = Shown();
    layout_.Build(dc, shown, area.right - area.left, IsMultiLine());
    const int lineHeight = LineHeight(dc);
    const int width = area.right - area.left;
    const auto& lines = layout_.Lines();
    const std::size_t caretLine = layout_.LineOf(buffer_.Caret());

    std::size_t visibleLines = 1;
    int top = area.top;
    if (IsMultiLine()) {
        // Only whole lines count: a height of 50 with lines of 16 gives 3. At least one is kept.
        visibleLines = std::max<std::size_t>(1, static_cast<std::size_t>((area.bottom - area.top) / std::max(1, lineHeight)));
        if (scrollToCaret_) {
            if (caretLine < firstLine_)
                firstLine_ = caretLine;
            else if (caretLine >= firstLine_ + visibleLines)
                firstLine_ = caretLine + 1 - visibleLines;
        }
        // Deleting can leave fewer lines than were scrolled past. Build() leaves at least one
        // line, so the subtraction cannot wrap around.
        firstLine_ = std::min(firstLine_, lines.size() - 1);
    } else {
        top = area.top + (area.bottom - area.top - lineHeight) / 2;
        if (scrollToCaret_) {
            const int caretX = layout_.XOf(dc, buffer_.Caret());
            // Past the right edge the text moves just far enough: width 100 and caret at 120 give
            // an offset of 21. Past the left edge it moves further, to leave a third of the width
            // before the caret: caret 60 with offset 80 gives 27.
            if (caretX - scrollX_ > width - 1)
                scrollX_ = caretX - width + 1;
            if (caretX < scrollX_)
                scrollX_ = std::max(0, caretX - width / 3);
        }
    }
    // Cleared so that a repaint for another reason keeps the view where it is.
    scrollToCaret_ = false;

    const bool showSelection = focused && buffer_.HasSelection();
    const std::size_t selStart = buffer_.SelectionStart();
    const std::size_t selEnd = buffer_.SelectionEnd();
    const int originX = area.left - (IsMultiLine() ? 0 : scrollX_);
    for (std::size_t i = firstLine_; i < lines.size() && i < firstLine_ + visibleLines; ++i) {
        const EditLine& line = lines[i];
        const int y = top + static_cast<int>(i - firstLine_) * lineHeight;
        // Clamping cuts the selection to this line: 3 to 12 on a line from 0 to 8 becomes 3 to 8.
        // For a line wholly before or after the selection both ends fall together, so the middle
        // piece is empty and the line is drawn in one piece.
        const std::size_t from = showSelection ? std::clamp(selStart, line.start, line.end) : line.end;
        const std::size_t to = showSelection ? std::clamp(selEnd, line.start, line.end) : line.end;
        // Before the selection, the selection in the highlight colours, after it.
        const auto draw = [&](std::size_t a, std::size_t b, bool selected) {
            if (a >= b)
                return;
            const int x = originX + TextWidth(dc, shown.data() + line.start, a - line.start);
            if (selected) {
                const int w = TextWidth(dc, shown.data() + a, b - a);
                RECT band{x, y, x + w, y + lineHeight};
                IntersectRect(&band, &band, &area);
                FillSolid(dc, band, GetSysColor(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            }
            ExtTextOutW(dc, x, y, ETO_CLIPPED, &area, shown.data() + a, static_cast<UINT>(b - a), nullptr);
            SetTextColor(dc, textColor);
        };
        draw(line.start, from, false);
        draw(from, to, true);
        draw(to, line.end, false);
    }

    if (tap_.Pending() && tapPosition_ < shown.size()) {
        // The character still cycling is underlined.
        const std::size_t line = layout_.LineOf(tapPosition_);
        if (line >= firstLine_ && line < firstLine_ + visibleLines) {
            const int x = originX + layout_.XOf(dc, tapPosition_);
            const int w = TextWidth(dc, shown.data() + tapPosition_, 1);
            const int y = top + static_cast<int>(line - firstLine_) * lineHeight + lineHeight - std::max(1, Scale(1));
            RECT mark{x, y, x + w, y + std::max(1, Scale(1))};
            IntersectRect(&mark, &mark, &area);
            FillSolid(dc, mark, FocusColor());
        }
    }

    if (focused && !IsReadOnly() && caretLine >= firstLine_ && caretLine < firstLine_ + visibleLines) {
        const int x = originX + layout_.XOf(dc, buffer_.Caret());
        const int y = top + static_cast<int>(caretLine - firstLine_) * lineHeight;
        RECT caret{x, y, x + std::max(1, Scale(1)), y + lineHeight};
        RECT bounds = area;
        // A caret behind text that fills the whole width stands at area.right and would be clipped
        // away without this extra width.
        bounds.right += std::max(1, Scale(1));
        IntersectRect(&caret, &caret, &bounds);
        FillSolid(dc, caret, textColor);
    }
}

// A password field hands out its mask instead of the text.
void EditControl::Describe(ControlDescription& description)
{
    description.kind = "edit";
    if (IsPassword())
        description.text = Shown();
    description.readOnly = IsReadOnly();
    description.limit = static_cast<unsigned>(std::min<std::size_t>(buffer_.Limit(), 0xFFFFFFFFu));
    description.inputMode = inputMode_;
    description.caret = static_cast<unsigned>(buffer_.Caret());
    description.focused = HasFocus();
}

}  // namespace nimbrel::controls
