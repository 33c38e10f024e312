// The list view's messages on its items, columns, image lists and styles.
#include "controls/ListView.h"

#include <algorithm>

#include "user/DrawnTexts.h"

namespace nimbrel::controls {
namespace {

// LPSTR_TEXTCALLBACKW is a marker value and not a readable string, so it must be caught before the
// pointer is used. Such a text is stored as empty.
std::u16string TextOf(LPCWSTR text)
{
    if (!text || text == LPSTR_TEXTCALLBACKW)
        return {};
    return text;
}

// Copies as much of the text as fits with its terminator; the characters
// copied.
int CopyText(LPWSTR buffer, int capacity, const std::u16string& text)
{
    if (!buffer || buffer == LPSTR_TEXTCALLBACKW || capacity <= 0)
        return 0;
    // One place is kept for the terminator: with a capacity of 5, a text of 7 characters is cut to
    // 4. A capacity of 1 yields just the terminator and the count 0.
    const int count = std::min<int>(int(text.size()), capacity - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    return count;
}

}  // namespace

ListView::ListView(HWND hwnd) : hwnd_(hwnd) {}

// The image lists belong to this control unless LVS_SHAREIMAGELISTS leaves them with the program.
// The style is read from the window, so the window must still exist when this runs.
ListView::~ListView()
{
    if (Style() & LVS_SHAREIMAGELISTS)
        return;
    for (HIMAGELIST list : imageLists_) {
        if (list)
            ImageList_Destroy(list);
    }
}

// Unpacks each message and hands it to its method. `index` is wParam as an int, which suits the
// messages that carry an item or column there; others, such as LVM_SORTITEMS and LVM_SETIMAGELIST,
// use wParam directly.
LRESULT ListView::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int index = int(wParam);
    switch (message) {
    case LVM_GETITEMCOUNT:
        return items_.Count();
    case LVM_INSERTITEMW:
        return InsertItem(reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_DELETEITEM:
        return DeleteItem(index);
    case LVM_DELETEALLITEMS:
        return DeleteAllItems();
    case LVM_GETITEMW:
        return GetItem(reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMW:
        return SetItem(reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMTEXTW:
        return GetItemText(index, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW:
        return SetItemText(index, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMSTATE:
        return SetItemState(index, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMSTATE:
        return items_.Valid(index) ? items_[index].state & UINT(lParam) : 0;
    case LVM_GETNEXTITEM:
        // The search goes on from `index`; callers pass -1 to begin before the first item, as
        // Describe does.
        return items_.Next(index, LOWORD(lParam));
    case LVM_GETSELECTEDCOUNT:
        return items_.SelectedCount();
    case LVM_FINDITEMW:
        return FindItem(index, reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_SORTITEMS:
        return SortItems(LPARAM(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_INSERTCOLUMNW:
        return InsertColumn(index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN:
        return DeleteColumn(index);
    case LVM_GETCOLUMNW:
        return GetColumn(index, reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNW:
        return SetColumn(index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < int(columns_.size()) ? columns_[index].width : 0;
    case LVM_SETCOLUMNWIDTH:
        // The cast to short restores the sign: the low word 0xFFFE becomes -2, so the special
        // width LVSCW_AUTOSIZE_USEHEADER is recognised and not taken for 65534.
        return SetColumnWidth(index, short(LOWORD(lParam)));
    case LVM_SETIMAGELIST:
        return SetImageList(wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETIMAGELIST:
        // The kind is an array index, so it is checked before use, as in SetImageList.
        return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(imageLists_[wParam]) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return SetExtendedStyle(DWORD(wParam), DWORD(lParam));
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return extendedStyle_;
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect)
            return FALSE;
        // `left` is input as well as output: it holds the code for the part of the item wanted.
        // The rectangle is written just on success, so a failed call leaves the caller's values
        // alone.
        const auto found = ItemRect(index, rect->left);
        if (!found)
            return FALSE;
        *rect = *found;
        return TRUE;
    }
    case LVM_HITTEST:
        return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam));
    case LVM_ENSUREVISIBLE:
        return EnsureVisible(index, LOWORD(lParam) != 0);
    case LVM_GETTOPINDEX:
        return top_;
    case LVM_GETCOUNTPERPAGE:
        return CountPerPage();
    case LVM_REDRAWITEMS:
        if (!items_.Valid(index) || int(lParam) < index)
            return FALSE;
        // The end of the range is cut to the last item, so a caller may name a larger one.
        InvalidateRows(index, std::min(int(lParam), items_.Count() - 1));
        return TRUE;
    case kDescribeMessage:
        Describe(*reinterpret_cast<ControlDescription*>(lParam));
        return TRUE;
    case WM_SETFONT:
        // A new font voids the row layout even when no redraw is asked for, since the redraw flag
        // in lParam decides about painting alone.
        font_ = reinterpret_cast<HFONT>(wParam);
        laidOut_ = false;
        if (LOWORD(lParam))
            InvalidateAll();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
        ClampTop();
        InvalidateAll();
        return 0;
    case WM_SETREDRAW:
        redraw_ = wParam != 0;
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        hasFocus_ = message == WM_SETFOCUS;
        InvalidateAll();
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        return OnKeyDown(wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnTap(lParam);
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

DWORD ListView::Style() const
{
    return DWORD(GetWindowLongW(hwnd_, GWL_STYLE));
}

bool ListView::OwnerDrawn() const
{
    return (Style() & LVS_OWNERDRAWFIXED) != 0;
}

// Completes the header and sends it, returning the parent's answer, or 0 without a parent.
// `header` must be the first member of the notice, because the parent casts the pointer back to
// the whole structure. The call is synchronous: the parent may change this list before it returns,
// so callers must check their indexes again.
LRESULT ListView::Notify(UINT code, NMHDR& header) const
{
    header.hwndFrom = hwnd_;
    header.idFrom = UINT_PTR(GetDlgCtrlID(hwnd_));
    header.code = code;
    HWND parent = GetParent(hwnd_);
    if (!parent)
        return 0;
    return SendMessageW(parent, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

void ListView::NotifyItem(UINT code, int index, UINT oldState, UINT newState, LPARAM param) const
{
    NMLISTVIEW notice{};
    notice.iItem = index;
    notice.uOldState = oldState;
    notice.uNewState = newState;
    // `uChanged` is filled for LVN_ITEMCHANGED alone, as the other notices sent here report no
    // changed field.
    notice.uChanged = code == LVN_ITEMCHANGED ? LVIF_STATE : 0;
    notice.lParam = param;
    Notify(code, notice.hdr);
}

// The way to change item states, so that every affected row is redrawn and reported. One call may
// touch several items, such as when LVS_SINGLESEL takes the selection from another one. False
// means that SetState gave no result.
bool ListView::ChangeState(int index, UINT state, UINT mask)
{
    const auto changes = items_.SetState(index, state, mask, (Style() & LVS_SINGLESEL) != 0);
    if (!changes)
        return false;
    // All rows are invalidated before the first notice goes out, while the indexes still fit the
    // list. The notices let the parent run, and it may delete items, hence the validity check in
    // the second loop.
    for (const auto& change : *changes)
        InvalidateRows(change.index, change.index);
    for (const auto& change : *changes) {
        if (items_.Valid(change.index))
            NotifyItem(LVN_ITEMCHANGED, change.index, change.oldState, change.newState, items_[change.index].param);
    }
    return true;
}

// Returns the index the item really got, which under a sorting style can differ from `iItem`, or
// -1 when refused. Fields not named in the mask keep the defaults of ListViewItem.
LRESULT ListView::InsertItem(const LVITEMW* item)
{
    if (!item || item->iItem < 0 || item->iSubItem != 0)
        return -1;
    ListViewItem entry;
    if (item->mask & LVIF_TEXT)
        entry.text = TextOf(item->pszText);
    if (item->mask & LVIF_IMAGE)
        entry.image = item->iImage;
    if (item->mask & LVIF_PARAM)
        entry.param = item->lParam;
    const DWORD style = Style();
    SortOrder order = SortOrder::None;
    if (style & LVS_SORTASCENDING)
        order = SortOrder::Ascending;
    else if (style & LVS_SORTDESCENDING)
        order = SortOrder::Descending;
    const int index = items_.Insert(std::move(entry), item->iItem, order);
    // Every row from the new one down has moved, so the whole tail is redrawn and not just one
    // row.
    InvalidateRows(index, items_.Count() - 1);
    // The state is set after the insertion, through ChangeState, so that single selection holds
    // and LVN_ITEMCHANGED is sent. That notice may lead the parent to delete items, so the index
    // is checked again before LVN_INSERTITEM.
    if (item->mask & LVIF_STATE)
        ChangeState(index, item->state, item->stateMask);
    if (items_.Valid(index))
        NotifyItem(LVN_INSERTITEM, index, 0, 0, items_[index].param);
    return index;
}

LRESULT ListView::DeleteItem(int index)
{
    if (!items_.Valid(index))
        return FALSE;
    // The notice goes out while the item still exists, so the parent can look it up and free what
    // its parameter points to.
    NotifyItem(LVN_DELETEITEM, index, 0, 0, items_[index].param);
    // The parent may have changed the list while it was told.
    if (!items_.Valid(index))
        return FALSE;
    const int last = items_.Count() - 1;
    // The rows are invalidated before the removal, while the last one still counts: deleting item
    // 1 of 5 must redraw rows 1 to 4, although just 1 to 3 hold items afterwards. ClampTop follows
    // the removal, since the list may now be too short for `top_`.
    InvalidateRows(index, last);
    items_.Remove(index);
    ClampTop();
    return TRUE;
}

// An empty list answers TRUE without any notice.
LRESULT ListView::DeleteAllItems()
{
    if (items_.Count() == 0)
        return TRUE;
    NMLISTVIEW notice{};
    notice.iItem = -1;
    // The parent answers TRUE when it wants no LVN_DELETEITEM for each item.
    if (!Notify(LVN_DELETEALLITEMS, notice.hdr)) {
        // The parameters are copied first, so the notices do not depend on the list staying
        // unchanged while the parent handles them. The indexes sent are those at the time of the
        // copy.
        std::vector<LPARAM> params;
        for (int i = 0; i < items_.Count(); ++i)
            params.push_back(items_[i].param);
        for (int i = 0; i < int(params.size()); ++i)
            NotifyItem(LVN_DELETEITEM, i, 0, 0, params[i]);
    }
    items_.Clear();
    top_ = 0;
    InvalidateAll();
    return TRUE;
}

// Fills in just the fields named in the mask. A text too long for the buffer is cut, which still
// counts as success, and sub-items are refused.
LRESULT ListView::GetItem(LVITEMW* item) const
{
    if (!item || !items_.Valid(item->iItem) || item->iSubItem != 0)
        return FALSE;
    const ListViewItem& entry = items_[item->iItem];
    if (item->mask & LVIF_TEXT)
        CopyText(item->pszText, item->cchTextMax, entry.text);
    if (item->mask & LVIF_IMAGE)
        item->iImage = entry.image;
    if (item->mask & LVIF_PARAM)
        item->lParam = entry.param;
    // Just the state bits asked for in `stateMask` are reported; the others come back as 0.
    if (item->mask & LVIF_STATE)
        item->state = entry.state & item->stateMask;
    if (item->mask & LVIF_INDENT)
        item->iIndent = 0;
    return TRUE;
}

LRESULT ListView::SetItem(const LVITEMW* item)
{
    if (!item || !items_.Valid(item->iItem) || item->iSubItem != 0)
        return FALSE;
    ListViewItem& entry = items_.At(item->iItem);
    if (item->mask & LVIF_TEXT)
        entry.text = TextOf(item->pszText);
    if (item->mask & LVIF_IMAGE)
        entry.image = item->iImage;
    if (item->mask & LVIF_PARAM)
        entry.param = item->lParam;
    InvalidateRows(item->iItem, item->iItem);
    // The state comes last because ChangeState lets the parent run: it may delete items, after
    // which `entry` might no longer refer to one. A failure there does not alter the answer.
    if (item->mask & LVIF_STATE)
        ChangeState(item->iItem, item->state, item->stateMask);
    return TRUE;
}

// Returns the number of characters copied without the terminator, so 0 stands for an empty text as
// well as for a refused call.
LRESULT ListView::GetItemText(int index, LVITEMW* item) const
{
    if (!item || !items_.Valid(index) || item->iSubItem != 0)
        return 0;
    return CopyText(item->pszText, item->cchTextMax, items_[index].text);
}

LRESULT ListView::SetItemText(int index, const LVITEMW* item)
{
    if (!item || !items_.Valid(index) || item->iSubItem != 0)
        return FALSE;
    items_.At(index).text = TextOf(item->pszText);
    InvalidateRows(index, index);
    return TRUE;
}

// The index is passed on unchecked, since the platform lets -1 stand for all items here; SetState
// decides what it accepts.
LRESULT ListView::SetItemState(int index, const LVITEMW* item)
{
    if (!item)
        return FALSE;
    return ChangeState(index, item->state, item->stateMask) ? TRUE : FALSE;
}

LRESULT ListView::FindItem(int start, const LVFINDINFOW* info) const
{
    if (!info)
        return -1;
    return items_.Find(start, *info);
}

// `parameter` is the program's own value, handed on with the comparison function. The order of any
// number of rows may change, so everything is redrawn.
LRESULT ListView::SortItems(LPARAM parameter, PFNLVCOMPARE compare)
{
    if (!compare)
        return FALSE;
    items_.Sort(compare, parameter);
    InvalidateAll();
    return TRUE;
}

LRESULT ListView::InsertColumn(int index, const LVCOLUMNW* column)
{
    if (!column || index < 0)
        return -1;
    // An index past the end appends: 10 with 3 columns becomes 3, which is also the index
    // returned. A negative one was refused above.
    index = std::min(index, int(columns_.size()));
    ListViewColumn entry;
    if (column->mask & LVCF_FMT)
        entry.format = column->fmt;
    // A negative width becomes 0 here, whereas SetColumnWidth gives negative values a meaning or
    // refuses them.
    if (column->mask & LVCF_WIDTH)
        entry.width = std::max(column->cx, 0);
    if (column->mask & LVCF_TEXT)
        entry.text = TextOf(column->pszText);
    columns_.insert(columns_.begin() + index, std::move(entry));
    InvalidateAll();
    return index;
}

LRESULT ListView::DeleteColumn(int index)
{
    if (index < 0 || index >= int(columns_.size()))
        return FALSE;
    columns_.erase(columns_.begin() + index);
    InvalidateAll();
    return TRUE;
}

LRESULT ListView::GetColumn(int index, LVCOLUMNW* column) const
{
    if (!column || index < 0 || index >= int(columns_.size()))
        return FALSE;
    const ListViewColumn& entry = columns_[index];
    if (column->mask & LVCF_FMT)
        column->fmt = entry.format;
    if (column->mask & LVCF_WIDTH)
        column->cx = entry.width;
    if (column->mask & LVCF_TEXT)
        CopyText(column->pszText, column->cchTextMax, entry.text);
    if (column->mask & LVCF_SUBITEM)
        column->iSubItem = index;
    return TRUE;
}

// Fields not named in the mask keep their values, so a caller can change the title without
// touching the width.
LRESULT ListView::SetColumn(int index, const LVCOLUMNW* column)
{
    if (!column || index < 0 || index >= int(columns_.size()))
        return FALSE;
    ListViewColumn& entry = columns_[index];
    if (column->mask & LVCF_FMT)
        entry.format = column->fmt;
    if (column->mask & LVCF_WIDTH)
        entry.width = std::max(column->cx, 0);
    if (column->mask & LVCF_TEXT)
        entry.text = TextOf(column->pszText);
    InvalidateAll();
    return TRUE;
}

// Takes a width in pixels or one of the two negative autosize codes; other negative values are
// refused and leave the column as it is. Plain LVSCW_AUTOSIZE gives a column after the first a
// width of 0.
LRESULT ListView::SetColumnWidth(int index, int width)
{
    if (index < 0 || index >= int(columns_.size()))
        return FALSE;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        // Only the first column shows texts: the labels (with the icons).
        int fitted = index == 0 ? IconWidth() + WidestLabel() : 0;
        if (width == LVSCW_AUTOSIZE_USEHEADER) {
            fitted = std::max(fitted, TextWidth(columns_[index].text));
            // The last column fills what the others leave of the width.
            if (index == int(columns_.size()) - 1) {
                RECT client{};
                GetClientRect(hwnd_, &client);
                int others = 0;
                for (int i = 0; i < index; ++i)
                    others += columns_[i].width;
                // In a client 240 wide with columns of 60 and 80 before it, the last column gets
                // 100, unless its title or labels need more. The others' widths must be set first,
                // as they are not followed later. A sole column takes the full width.
                fitted = std::max<int>(fitted, client.right - others);
            }
        }
        width = fitted;
    } else if (width < 0) {
        return FALSE;
    }
    columns_[index].width = width;
    InvalidateAll();
    return TRUE;
}

// Returns the list used before, or null. The destructor no longer reaches that one once it is
// replaced, so the caller has to look after it.
LRESULT ListView::SetImageList(WPARAM kind, HIMAGELIST list)
{
    if (kind > LVSIL_STATE)
        return 0;
    HIMAGELIST previous = imageLists_[kind];
    imageLists_[kind] = list;
    // A new small list voids the layout, except for owner-drawn rows.
    if (kind == LVSIL_SMALL && !OwnerDrawn())
        laidOut_ = false;
    InvalidateAll();
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT ListView::SetExtendedStyle(DWORD mask, DWORD style)
{
    const DWORD previous = extendedStyle_;
    // A mask of 0 means all bits, so the style is then replaced as a whole. Otherwise bits outside
    // the mask keep their value: 0x21 with mask 0x01 and style 0 becomes 0x20.
    if (mask == 0)
        mask = ~DWORD(0);
    extendedStyle_ = (extendedStyle_ & ~mask) | (style & mask);
    InvalidateAll();
    return previous;
}

void ListView::PublishIfChanged()
{
    if (described_)
        return;
    // The flag is set before the work, so a nested call returns at once. Until it is cleared
    // again, further calls publish nothing.
    described_ = true;
    ControlDescription description;
    Describe(description);
    PublishDescription(hwnd_, std::move(description));
}

// Serves both PublishIfChanged and kDescribeMessage. `selected` is the first selected item, while
// each item carries its own flag, so a multiple selection is described in full.
void ListView::Describe(ControlDescription& description) const
{
    description.kind = "listview";
    description.focused = hasFocus_;
    description.selected = items_.Next(-1, LVNI_SELECTED);
    // An owner-drawn item often has no label: it is described by the texts
    // drawn in its row at the last paint, line by line.
    const auto drawn = user::DrawnTexts(hwnd_);
    for (int i = 0; i < items_.Count(); ++i) {
        ControlItem item{items_[i].text, (items_[i].state & LVIS_SELECTED) != 0};
        // Row positions mean something just after a layout, so without one an empty label stays
        // empty.
        if (item.text.empty() && laidOut_) {
            const LONG top = RowTop(i);
            const LONG bottom = top + itemHeight_;
            for (const auto& text : drawn) {
                // A text belongs to the row that holds its vertical middle: drawn from 42 to 56
                // its middle is 49, inside a row from 40 to 60. The lower edge is excluded, so a
                // middle of exactly 60 counts for the next row and no text is listed twice.
                const LONG middle = (text.rect.top + text.rect.bottom) / 2;
                if (middle < top || middle >= bottom || text.text.empty())
                    continue;
                if (!item.text.empty())
                    item.text += u'\n';
                item.text += text.text;
            }
        }
        description.items.push_back(std::move(item));
    }
}

}  // namespace nimbrel::controls
