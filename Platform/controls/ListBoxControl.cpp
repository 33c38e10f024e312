/*
 * Runs a single-selection list that can also act as a one-line spinner. Window messages enter
 * through OnMessage, which answers simple ones on the spot and passes the rest to handlers working
 * on one vector of items, the selected index and the first row shown. Selection changes by key, by
 * message or by an up-down control meet in Select, which scrolls, repaints and tells whoever must
 * know. Adding and deleting entries adjust the index directly, so the same entry stays selected
 * without a notice. Whether a spinner is attached is tested afresh at each use, and decides keys,
 * scrolling and painting.
 */
#include "controls/ListBoxControl.h"

#include <algorithm>

#include "controls/ControlClasses.h"
#include "controls/ControlPaint.h"
#include "controls/DialogAccess.h"
#include "controls/SpinnerLink.h"

namespace nimbrel::controls {
namespace {

const ControlClass listBoxClass(WC_LISTBOXW, ControlProc<ListBoxControl>);

// A null message gives false: OnGetDlgCode gets one when it is asked in general and not about a
// certain key.
bool IsKeyDown(const MSG* message, WPARAM key)
{
    return message && message->message == WM_KEYDOWN && message->wParam == key;
}

// The height of a line in `font`, measured once per font.
int FontLineHeight(HWND hwnd, HFONT font)
{
    // The cache holds one font per thread, so lists in two different fonts measure again at each
    // switch between them.
    static thread_local HFONT measured = nullptr;
    static thread_local int height = 0;
    // `height > 0` guards the first call: `measured` starts as null, so a null font would match it
    // and yield a height of 0.
    if (font == measured && height > 0)
        return height;
    HDC dc = GetDC(hwnd);
    // The fallback is returned but not cached, so the next call tries to measure again.
    if (!dc)
        return Scale(16);
    const HGDIOBJ previous = SelectObject(dc, font);
    height = LineHeight(dc);
    // The earlier font goes back in before the context is released, so that `font` does not stay
    // selected in a context given up here.
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    measured = font;
    return height;
}

// A folder, a page or an arrow up, drawn in the row's colours.
void DrawSign(HDC dc, const RECT& box, EntrySign sign, COLORREF textColor)
{
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;
    switch (sign) {
    case EntrySign::Folder: {
        const COLORREF folder = RGB(232, 178, 48);
        // The tab covers the left two fifths and the body starts one pixel higher than the tab
        // ends, so no gap shows between them. In a box 24 high from 0, the tab spans 4 to 8 and
        // the body 7 to 21.
        FillSolid(dc, RECT{box.left, box.top + h / 6, box.left + w * 2 / 5, box.top + h / 3}, folder);
        FillSolid(dc, RECT{box.left, box.top + h / 3 - 1, box.right, box.bottom - h / 8}, folder);
        FrameSolid(dc, RECT{box.left, box.top + h / 3 - 1, box.right, box.bottom - h / 8}, Blend(folder, RGB(0, 0, 0), 80), 1);
        return;
    }
    case EntrySign::File: {
        const RECT page{box.left + w / 6, box.top, box.right - w / 6, box.bottom};
        FillSolid(dc, page, RGB(255, 255, 255));
        FrameSolid(dc, page, Blend(textColor, RGB(255, 255, 255), 110), 1);
        // Three text lines at one, two and three fifths of the page: on a page 20 high they lie 4,
        // 8 and 12 below its top.
        for (int line = 1; line <= 3; ++line) {
            const int y = page.top + (page.bottom - page.top) * line / 5;
            FillSolid(dc, RECT{page.left + 2, y, page.right - 2, y + 1}, RGB(150, 160, 176));
        }
        return;
    }
    case EntrySign::Up:
        DrawArrow(dc, box, Direction::Up, textColor);
        return;
    case EntrySign::None:
        return;
    }
}

}  // namespace

// Messages without a case go to ControlWindow. Indexes arrive as WPARAM and IsValid judges them as
// int, so -1 counts as invalid unless a handler looks for it first, as OnInsertString, OnSetCurSel
// and OnSetItemData do.
LRESULT ListBoxControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LB_ADDSTRING:
        return OnAddString(reinterpret_cast<LPCWSTR>(lParam));
    case LB_INSERTSTRING:
        return OnInsertString(wParam, reinterpret_cast<LPCWSTR>(lParam));
    case LB_DELETESTRING:
        return OnDeleteString(wParam);
    case LB_RESETCONTENT:
        return OnResetContent();
    case LB_SETCURSEL:
        return OnSetCurSel(wParam);
    case LB_GETCURSEL:
        return selected_ >= 0 ? selected_ : LB_ERR;
    case LB_GETSEL:
        return IsValid(wParam) ? (static_cast<int>(wParam) == selected_ ? 1 : 0) : LB_ERR;
    case LB_GETCOUNT:
        return Count();
    case LB_GETTEXT:
        return OnGetText(wParam, reinterpret_cast<LPWSTR>(lParam));
    case LB_GETTEXTLEN:
        return IsValid(wParam) ? static_cast<LRESULT>(items_[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return IsValid(wParam) ? items_[wParam].data : LB_ERR;
    case LB_SETITEMDATA:
        return OnSetItemData(wParam, lParam);
    case LB_FINDSTRING:
        return OnFindString(wParam, reinterpret_cast<LPCWSTR>(lParam), false);
    case LB_FINDSTRINGEXACT:
        return OnFindString(wParam, reinterpret_cast<LPCWSTR>(lParam), true);
    case LB_SELECTSTRING: {
        // Searches like LB_FINDSTRING, then selects with `byUser` false: the program asked for
        // this change, so the parent gets no LBN_SELCHANGE for it. Without a match the selection
        // stays.
        const LRESULT found = OnFindString(wParam, reinterpret_cast<LPCWSTR>(lParam), false);
        if (found != LB_ERR)
            Select(static_cast<int>(found), false);
        return found;
    }
    case LB_GETTOPINDEX:
        return top_;
    case LB_SETTOPINDEX:
        if (!IsValid(wParam))
            return LB_ERR;
        top_ = static_cast<int>(wParam);
        Repaint();
        return 0;
    // No caret is kept apart from the selection; with nothing selected the answer is 0, not
    // LB_ERR.
    case LB_GETCARETINDEX:
        return selected_ >= 0 ? selected_ : 0;
    case LB_GETITEMHEIGHT:
        return ItemHeight();
    case LB_SETITEMHEIGHT:
        // Heights from 1 to 255 are taken. A 0 must not be stored, since ItemHeight reads it as
        // "follow the font".
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        itemHeight_ = LOWORD(lParam);
        Repaint();
        return 0;
    case WM_GETDLGCODE:
        return OnGetDlgCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        return OnKeyDown(static_cast<UINT>(wParam));
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The base class handles the focus change before the parent is told, so a parent that
        // reacts to the notice finds that work done.
        const LRESULT result = ControlWindow::OnMessage(message, wParam, lParam);
        NotifyIfAsked(message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return result;
    }
    case WM_SIZE:
        KeepInView();
        return 0;
    // A null handle detaches the up-down control. IsSpinner also checks that the window still
    // exists, so the control behaves as a plain list again once the up-down control is destroyed.
    case kSpinnerAttachMessage:
        spinner_ = reinterpret_cast<HWND>(wParam);
        Repaint();
        return TRUE;
    case kEntrySignsMessage:
        signs_ = wParam != 0;
        Repaint();
        return TRUE;
    // wParam carries a signed step and lParam tells whether to wrap; the answer is Step's, the
    // index selected afterwards or LB_ERR for an empty list.
    case kSpinnerStepMessage:
        return Step(static_cast<int>(static_cast<INT_PTR>(wParam)), lParam != 0);
    default:
        return ControlWindow::OnMessage(message, wParam, lParam);
    }
}

// Adds at the end, or at the sorted place with LBS_SORT, and returns the index the entry got. The
// value of a new entry is 0 until LB_SETITEMDATA sets it.
LRESULT ListBoxControl::OnAddString(LPCWSTR text)
{
    if (!text)
        return LB_ERR;
    Item item{text, 0};
    auto at = items_.end();
    // The binary search relies on the entries being in order already, which OnInsertString does
    // not see to. Equal texts keep their order of arrival: "bob" added to "Ann", "Bob", "Cat" goes
    // to index 2, after "Bob".
    if (Style() & LBS_SORT) {
        at = std::upper_bound(items_.begin(), items_.end(), item,
            [](const Item& a, const Item& b) { return lstrcmpiW(a.text.c_str(), b.text.c_str()) < 0; });
    }
    const auto index = static_cast<int>(at - items_.begin());
    items_.insert(at, std::move(item));
    // An entry put at or before the selected one pushes it down by one, so the index follows: with
    // 2 selected, an insertion at 1 makes it 3.
    if (selected_ >= index)
        ++selected_;
    Repaint();
    return index;
}

// Puts the entry exactly where asked, without regard to LBS_SORT. An index equal to the count
// appends, as -1 does; a larger one is refused.
LRESULT ListBoxControl::OnInsertString(WPARAM index, LPCWSTR text)
{
    if (!text)
        return LB_ERR;
    int at = static_cast<int>(index);
    if (at == -1)
        at = Count();
    if (at < 0 || at > Count())
        return LB_ERR;
    items_.insert(items_.begin() + at, Item{text, 0});
    if (selected_ >= at)
        ++selected_;
    Repaint();
    return at;
}

// Returns the number of entries left, or LB_ERR for a bad index.
LRESULT ListBoxControl::OnDeleteString(WPARAM index)
{
    if (!IsValid(index))
        return LB_ERR;
    const int at = static_cast<int>(index);
    items_.erase(items_.begin() + at);
    // Deleting the selected entry leaves nothing selected; deleting one before it moves the index
    // down with its entry. The parent is not notified in either case.
    if (selected_ == at)
        selected_ = -1;
    else if (selected_ > at)
        --selected_;
    // `top_` must not point past the end: with 5 entries and `top_` at 4, a deletion leaves 4
    // entries and `top_` becomes 3. The inner max keeps the range valid when the list is now
    // empty.
    top_ = std::clamp(top_, 0, std::max(0, Count() - 1));
    Repaint();
    return Count();
}

LRESULT ListBoxControl::OnResetContent()
{
    items_.clear();
    selected_ = -1;
    top_ = 0;
    Repaint();
    return 0;
}

// A bad index leaves the selection as it was. The parent hears nothing, as the change comes from
// the program.
LRESULT ListBoxControl::OnSetCurSel(WPARAM index)
{
    // -1 clears the selection and still answers LB_ERR, as the platform does.
    if (static_cast<int>(index) == -1) {
        Select(-1, false);
        return LB_ERR;
    }
    if (!IsValid(index))
        return LB_ERR;
    Select(static_cast<int>(index), false);
    return selected_;
}

// The message carries no buffer size, so the caller must provide room for the text and its
// terminator, by asking LB_GETTEXTLEN and adding one. The length returned leaves out the
// terminator.
LRESULT ListBoxControl::OnGetText(WPARAM index, LPWSTR buffer) const
{
    if (!IsValid(index) || !buffer)
        return LB_ERR;
    const std::u16string& text = items_[index].text;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<LRESULT>(text.size());
}

// Both forms ignore case: `exact` compares whole texts, the other form just the beginning of each
// entry.
LRESULT ListBoxControl::OnFindString(WPARAM start, LPCWSTR text, bool exact) const
{
    if (!text || items_.empty())
        return LB_ERR;
    const std::u16string wanted(text);
    // The search starts after `start` and wraps around; -1 searches all.
    const int first = IsValid(start) ? static_cast<int>(start) + 1 : 0;
    for (int i = 0; i < Count(); ++i) {
        // The modulo makes the wrap: with 4 entries and `start` 3, `first` is 4 and the order is
        // 0, 1, 2, 3. The starting entry is thus tried last, so repeated searches move on through
        // the matches.
        const int index = (first + i) % Count();
        const std::u16string& candidate = items_[static_cast<std::size_t>(index)].text;
        if (exact) {
            if (lstrcmpiW(candidate.c_str(), wanted.c_str()) == 0)
                return index;
            continue;
        }
        // The length test comes first because the comparison reads `wanted.size()` characters of
        // the candidate, which a shorter text does not have.
        if (candidate.size() >= wanted.size() &&
            CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, candidate.c_str(), static_cast<int>(wanted.size()),
                wanted.c_str(), static_cast<int>(wanted.size())) == CSTR_EQUAL)
            return index;
    }
    return LB_ERR;
}

LRESULT ListBoxControl::OnSetItemData(WPARAM index, LPARAM data)
{
    // -1 gives the same value to all entries. No repaint is requested here, though with signs on
    // the value also chooses the sign.
    if (static_cast<int>(index) == -1) {
        for (Item& item : items_)
            item.data = data;
        return TRUE;
    }
    if (!IsValid(index))
        return LB_ERR;
    items_[index].data = data;
    return TRUE;
}

// Tells the dialog manager which keys this control keeps. The answers must agree with OnKeyDown: a
// key claimed here comes in as WM_KEYDOWN, and one declined can move the focus instead.
LRESULT ListBoxControl::OnGetDlgCode(const MSG* message) const
{
    // A spinner keeps Left and Right for stepping and leaves Up and Down to the dialog, the
    // reverse of the list.
    if (IsSpinner()) {
        if (IsKeyDown(message, VK_LEFT) || IsKeyDown(message, VK_RIGHT))
            return DLGC_WANTARROWS | DLGC_WANTMESSAGE;
        return message ? 0 : DLGC_WANTARROWS;
    }
    // Up and Down move the selection while it can move; at the ends they
    // are the dialog manager's, which moves to the next control.
    if (IsKeyDown(message, VK_UP))
        return selected_ > 0 ? (DLGC_WANTARROWS | DLGC_WANTMESSAGE) : 0;
    // With nothing selected, `selected_ + 1` is 0, so Down is claimed in any list that has entries
    // and OnKeyDown then selects the first.
    if (IsKeyDown(message, VK_DOWN))
        return selected_ + 1 < Count() ? (DLGC_WANTARROWS | DLGC_WANTMESSAGE) : 0;
    return message ? 0 : DLGC_WANTARROWS;
}

LRESULT ListBoxControl::OnKeyDown(UINT key)
{
    // Return picks the entry in a notifying list with a selection. A spinner, a list without
    // LBS_NOTIFY or one with nothing selected confirms the dialog instead.
    if (key == VK_RETURN) {
        if (!IsSpinner() && (Style() & LBS_NOTIFY) && selected_ >= 0)
            Notify(LBN_DBLCLK);
        else
            ConfirmDialogOf(Handle());
        return 0;
    }
    if (IsSpinner()) {
        if (key == VK_LEFT || key == VK_RIGHT) {
            // The wrap setting is read from the up-down control at each key, so a later change of
            // its style takes effect at once.
            const bool wrap = (GetWindowLongW(spinner_, GWL_STYLE) & UDS_WRAP) != 0;
            Step(key == VK_LEFT ? -1 : 1, wrap);
            return 0;
        }
    } else if (key == VK_UP || key == VK_DOWN) {
        // From no selection Down gives 0 and Up gives -2, which the range test turns away. At an
        // end of the list the key also fails that test and falls through to the focus move below.
        const int next = key == VK_UP ? selected_ - 1 : (selected_ < 0 ? 0 : selected_ + 1);
        if (next >= 0 && next < Count()) {
            Select(next, true);
            return 0;
        }
    }
    if (key == VK_UP || key == VK_DOWN) {
        // Reached only when no dialog manager moved the focus for the key.
        if (const HWND parent = GetParent(Handle()))
            PostMessageW(parent, WM_NEXTDLGCTL, key == VK_UP ? 1 : 0, FALSE);
    }
    return 0;
}

// Moves the selection by one entry; just the sign of `delta` counts, so -5 steps back by one. Both
// the arrow keys and kSpinnerStepMessage come through here.
LRESULT ListBoxControl::Step(int delta, bool wrap)
{
    if (items_.empty())
        return LB_ERR;
    int next = 0;
    // With nothing selected, a step forward starts at the first entry and a step back at the last,
    // whatever `wrap` says.
    if (selected_ < 0) {
        next = delta > 0 ? 0 : Count() - 1;
    } else {
        // With 3 entries and 2 selected, a step forward gives 3, which becomes 0 with `wrap` and
        // stays at 2 without it.
        next = selected_ + (delta > 0 ? 1 : -1);
        if (next < 0)
            next = wrap ? Count() - 1 : 0;
        if (next >= Count())
            next = wrap ? 0 : Count() - 1;
    }
    if (next != selected_)
        Select(next, true);
    return selected_;
}

void ListBoxControl::Select(int index, bool byUser)
{
    if (index == selected_)
        return;
    // The new index is stored before any message goes out, because both receivers may ask for the
    // selection while they handle theirs.
    selected_ = index;
    KeepInView();
    Repaint();
    // The up-down control is told of changes by the program too, while the parent hears of those
    // by the user.
    if (IsSpinner())
        SendMessageW(spinner_, kSpinnerMovedMessage, 0, 0);
    if (byUser)
        NotifyIfAsked(LBN_SELCHANGE);
}

void ListBoxControl::NotifyIfAsked(WORD code) const
{
    if (Style() & LBS_NOTIFY)
        Notify(code);
}

// Pixels per row: the height set by LB_SETITEMHEIGHT, used as given, or else the line height of
// the font plus scaled padding.
int ListBoxControl::ItemHeight() const
{
    if (itemHeight_ > 0)
        return itemHeight_;
    return FontLineHeight(Handle(), Font()) + Scale(6);
}

// Counts whole rows and answers at least 1, which KeepInView relies on. The 2 taken off is a
// one-pixel frame above and below: a client height of 102 with rows of 20 gives 5.
int ListBoxControl::VisibleRows() const
{
    RECT client{};
    GetClientRect(Handle(), &client);
    return std::max(1, static_cast<int>(client.bottom - client.top - 2) / std::max(1, ItemHeight()));
}

// Scrolls no further than needed: with 5 rows, `top_` 0 and entry 7 selected, `top_` becomes 3 and
// the entry is the last row shown. A spinner shows a single entry and has nothing to scroll.
void ListBoxControl::KeepInView()
{
    if (selected_ < 0 || IsSpinner())
        return;
    const int rows = VisibleRows();
    if (selected_ < top_)
        top_ = selected_;
    else if (selected_ >= top_ + rows)
        top_ = selected_ - rows + 1;
}

// The spinner and its up-down control count as one for the focus frame, so focus on either will
// do.
bool ListBoxControl::SpinnerFocused() const
{
    const HWND focus = GetFocus();
    return focus && (focus == Handle() || focus == spinner_);
}

void ListBoxControl::Paint(HDC dc, const RECT& client)
{
    if (IsSpinner())
        PaintSpinner(dc, client, SpinnerFocused());
    else
        PaintList(dc, client, HasFocus());
}

void ListBoxControl::PaintList(HDC dc, const RECT& client, bool focused)
{
    const Colors colors = PrepareColors(Handle(), dc, WM_CTLCOLORLISTBOX, client, COLOR_WINDOWTEXT, COLOR_WINDOW);
    const int frame = focused ? FocusFrameWidth() : 1;
    FrameSolid(dc, client, focused ? FocusColor() : FrameColor(), frame);
    RECT inside = client;
    InflateRect(&inside, -frame, -frame);
    const int height = ItemHeight();
    const COLORREF textColor = IsEnabled() ? colors.text : GetSysColor(COLOR_GRAYTEXT);
    // Rows are placed relative to `top_`: with an inner top of 1, rows of 20 and `top_` 3, entry 5
    // spans 41 to 61. The loop ends at the first row below the frame, and a row partly in view is
    // cut at the frame.
    for (int i = top_; i < Count(); ++i) {
        RECT row{inside.left, inside.top + (i - top_) * height, inside.right, inside.top + (i - top_ + 1) * height};
        if (row.top >= inside.bottom)
            break;
        row.bottom = std::min(row.bottom, inside.bottom);
        COLORREF rowText = textColor;
        if (i == selected_) {
            // Without the focus the selected row gets a mere tint of the focus colour, so the text
            // keeps its normal colour there; on the full colour it needs the highlight text
            // colour.
            FillSolid(dc, row, focused ? FocusColor() : Blend(colors.background, FocusColor(), 56));
            if (focused)
                rowText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        SetTextColor(dc, rowText);
        RECT text = row;
        InflateRect(&text, -Scale(4), 0);
        if (signs_) {
            RECT sign{text.left, row.top, text.left + (row.bottom - row.top), row.bottom};
            InflateRect(&sign, -Scale(3), -Scale(3));
            // The entry's value is taken as its sign; a value outside EntrySign matches no case in
            // DrawSign and draws nothing. The text still moves right, so labels stay aligned.
            DrawSign(dc, sign, static_cast<EntrySign>(items_[static_cast<std::size_t>(i)].data), rowText);
            text.left += (row.bottom - row.top) + Scale(2);
        }
        const std::u16string& label = items_[static_cast<std::size_t>(i)].text;
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

void ListBoxControl::PaintSpinner(HDC dc, const RECT& client, bool focused)
{
    const Colors colors = PrepareColors(Handle(), dc, WM_CTLCOLORLISTBOX, client, COLOR_WINDOWTEXT, COLOR_WINDOW);
    const int frame = focused ? FocusFrameWidth() : 1;
    FrameSolid(dc, client, focused ? FocusColor() : FrameColor(), frame);
    RECT inside = client;
    InflateRect(&inside, -frame, -frame);
    // The entry between a left and a right arrow, as the phone's spinner.
    const int arrowWidth = Scale(14);
    const COLORREF arrowColor = !IsEnabled() ? GetSysColor(COLOR_GRAYTEXT)
                                             : (focused ? FocusColor() : GetSysColor(COLOR_BTNSHADOW));
    const bool canStep = Count() > 0;
    RECT left{inside.left, inside.top, inside.left + arrowWidth, inside.bottom};
    RECT right{inside.right - arrowWidth, inside.top, inside.right, inside.bottom};
    RECT leftArrow = left;
    RECT rightArrow = right;
    InflateRect(&leftArrow, -Scale(3), -Scale(4));
    InflateRect(&rightArrow, -Scale(3), -Scale(4));
    if (canStep) {
        DrawArrow(dc, leftArrow, Direction::Left, arrowColor);
        DrawArrow(dc, rightArrow, Direction::Right, arrowColor);
    }
    // With no selection the frame and the arrows are all there is to draw; returning here also
    // keeps -1 from being used as an index below.
    if (selected_ < 0)
        return;
    SetTextColor(dc, IsEnabled() ? colors.text : GetSysColor(COLOR_GRAYTEXT));
    RECT text{left.right + Scale(2), inside.top, right.left - Scale(2), inside.bottom};
    const std::u16string& label = items_[static_cast<std::size_t>(selected_)].text;
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void ListBoxControl::Describe(ControlDescription& description)
{
    description.kind = IsSpinner() ? "spinner" : "listbox";
    for (int i = 0; i < Count(); ++i)
        description.items.push_back(ControlItem{items_[static_cast<std::size_t>(i)].text, i == selected_});
    description.selected = selected_;
    description.focused = IsSpinner() ? SpinnerFocused() : HasFocus();
}

}  // namespace nimbrel::controls
