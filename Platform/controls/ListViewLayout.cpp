// The list view's rows: their height, their rectangles, hit testing and the
// scroll position (the index of the top row).
#include "controls/ListView.h"

#include <algorithm>

#include "controls/TextMeasure.h"
#include "gdi/DeviceMetrics.h"

namespace nimbrel::controls {

int ListView::Scaled(int pixelsAt96) const
{
    return gdi::ScaleToScreen(pixelsAt96);
}

int ListView::TextWidth(const std::u16string& text) const
{
    return TextMeasure(font_).Width(text);
}

// The icon's width is not included, and an empty list gives the margins alone. The margin of 4
// matches the inset DrawOwnRow leaves on each side of the text; change both together.
int ListView::WidestLabel() const
{
    const TextMeasure measure(font_);
    int widest = 0;
    for (int i = 0; i < items_.Count(); ++i)
        widest = std::max(widest, measure.Width(items_[i].text));
    // The label's margins on both sides.
    return widest + 2 * Scaled(4);
}

int ListView::DefaultItemHeight() const
{
    const int text = TextMeasure(font_).LineHeight() + Scaled(8);
    // The floor of 1 matters because paging, hit testing and painting divide by the row height.
    return std::max({text, IconHeight() + Scaled(4), 1});
}

void ListView::EnsureLayout()
{
    if (laidOut_)
        return;
    // Set first: the parent may ask for rectangles while it measures.
    laidOut_ = true;
    // Stored before the parent is asked, so that a rectangle it requests from its WM_MEASUREITEM
    // handler is already worked out with a usable height.
    itemHeight_ = DefaultItemHeight();
    if (OwnerDrawn()) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_LISTVIEW;
        measure.CtlID = UINT(GetDlgCtrlID(hwnd_));
        // Filled in beforehand, so a parent that leaves the message unanswered keeps the default
        // height.
        measure.itemHeight = UINT(itemHeight_);
        HWND parent = GetParent(hwnd_);
        if (parent)
            SendMessageW(parent, WM_MEASUREITEM, WPARAM(measure.CtlID), reinterpret_cast<LPARAM>(&measure));
        // A height of 0 or of 0x8000 and above is ignored and the default stays, which keeps
        // itemHeight_ positive.
        if (measure.itemHeight > 0 && measure.itemHeight < 0x8000)
            itemHeight_ = int(measure.itemHeight);
    }
    // Until now top_ was limited only by the item count; with the height known it can be held to
    // the last full page.
    ClampTop();
}

// Without a small image list the width is 0, and labels then begin at the left edge of the row.
int ListView::IconWidth() const
{
    int cx = 0;
    int cy = 0;
    if (!imageLists_[LVSIL_SMALL] || !ImageList_GetIconSize(imageLists_[LVSIL_SMALL], &cx, &cy))
        return 0;
    return cx;
}

int ListView::IconHeight() const
{
    int cx = 0;
    int cy = 0;
    if (!imageLists_[LVSIL_SMALL] || !ImageList_GetIconSize(imageLists_[LVSIL_SMALL], &cx, &cy))
        return 0;
    return cy;
}

RECT ListView::Content() const
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The windows have no frames of their own: a WS_BORDER list draws its
    // border inside and lays its rows out within it.
    const int border = (Style() & WS_BORDER) ? Scaled(1) : 0;
    InflateRect(&client, -border, -border);
    // In a client area 1 pixel wide, a border of 1 leaves left at 1 and right at 0; right is
    // raised to 1, so the width is 0 and not negative.
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    return client;
}

int ListView::RowWidth() const
{
    // A report list without columns still shows its labels across the list.
    if (columns_.empty()) {
        const RECT content = Content();
        return content.right - content.left;
    }
    int width = 0;
    for (const auto& column : columns_)
        width += column.width;
    return width;
}

int ListView::ClientHeight() const
{
    const RECT content = Content();
    return content.bottom - content.top;
}

// Needs the row height, so the layout must be settled first. Rows above the top one get positions
// above the content: with content top 0, top_ 3 and height 20, row 5 is at 40 and row 2 at -20.
int ListView::RowTop(int index) const
{
    return Content().top + (index - top_) * itemHeight_;
}

std::optional<RECT> ListView::ItemRect(int index, int part)
{
    if (!items_.Valid(index))
        return std::nullopt;
    EnsureLayout();
    const LONG left = Content().left;
    const LONG top = RowTop(index);
    const LONG bottom = top + itemHeight_;
    const LONG iconRight = left + IconWidth();
    // The first column holds both icon and label, so the label ends where that column does. In a
    // column narrower than the icon the label becomes empty: a 16 pixel icon in a 10 pixel column
    // gives a label from 16 to 16.
    const LONG labelRight = std::max<LONG>(iconRight, left + (columns_.empty() ? RowWidth() : columns_[0].width));
    const LONG right = left + RowWidth();
    switch (part) {
    case LVIR_BOUNDS:
        return RECT{left, top, right, bottom};
    case LVIR_ICON:
        return RECT{left, top, iconRight, bottom};
    case LVIR_LABEL:
        return RECT{iconRight, top, labelRight, bottom};
    case LVIR_SELECTBOUNDS:
        if (extendedStyle_ & LVS_EX_FULLROWSELECT)
            return RECT{left, top, right, bottom};
        return RECT{left, top, labelRight, bottom};
    default:
        return std::nullopt;
    }
}

int ListView::CountPerPage()
{
    EnsureLayout();
    // Counts whole rows only: 100 pixels at 30 a row give 3. It is 0 when a single row is taller
    // than the list, so callers that need a page raise it to 1.
    return std::max(0, ClientHeight() / itemHeight_);
}

int ListView::HitTest(LVHITTESTINFO* info)
{
    if (!info)
        return -1;
    EnsureLayout();
    // The results are reset before any test, so a miss leaves no values from the caller's earlier
    // use of the structure.
    info->iItem = -1;
    info->iSubItem = 0;
    info->flags = 0;
    const RECT content = Content();
    // The four sides are tested separately and their flags add up: a point beyond the top left
    // corner gets LVHT_ABOVE and LVHT_TOLEFT.
    if (info->pt.y < content.top)
        info->flags |= LVHT_ABOVE;
    if (info->pt.y >= content.bottom)
        info->flags |= LVHT_BELOW;
    if (info->pt.x < content.left)
        info->flags |= LVHT_TOLEFT;
    if (info->pt.x >= content.right)
        info->flags |= LVHT_TORIGHT;
    if (info->flags)
        return -1;
    const POINT pt{info->pt.x - content.left, info->pt.y - content.top};
    // The point lies inside the content by now, so pt.y is not negative. With top_ 3 and height
    // 20, y 45 gives row 5.
    const int row = top_ + pt.y / itemHeight_;
    if (row >= items_.Count()) {
        info->flags = LVHT_NOWHERE;
        return -1;
    }
    // Beyond the first column a row counts as hit only with LVS_EX_FULLROWSELECT, and then only as
    // far as the columns reach.
    const LONG labelRight = columns_.empty() ? RowWidth() : columns_[0].width;
    if (pt.x < IconWidth())
        info->flags = LVHT_ONITEMICON;
    else if (pt.x < labelRight || ((extendedStyle_ & LVS_EX_FULLROWSELECT) && pt.x < RowWidth()))
        info->flags = LVHT_ONITEMLABEL;
    else {
        info->flags = LVHT_NOWHERE;
        return -1;
    }
    info->iItem = row;
    return row;
}

bool ListView::EnsureVisible(int index, bool partialOk)
{
    if (!items_.Valid(index))
        return false;
    EnsureLayout();
    const int page = std::max(1, CountPerPage());
    if (index < top_) {
        ScrollTo(index);
        return true;
    }
    // With partialOk a row that begins above the bottom edge is enough, even if its lower part is
    // cut off.
    if (partialOk && RowTop(index) < Content().bottom)
        return true;
    // Makes the item the last whole row: with a page of 3, item 7 moves the top to 5, and rows 5,
    // 6 and 7 show.
    if (index >= top_ + page)
        ScrollTo(index - page + 1);
    return true;
}

void ListView::ScrollTo(int top)
{
    const int page = std::max(1, ClientHeight() / std::max(itemHeight_, 1));
    // The last page stays full: 10 items with a page of 4 allow a top of 6 at most. A list shorter
    // than a page stays at 0.
    top = std::clamp(top, 0, std::max(0, items_.Count() - page));
    if (top == top_)
        return;
    top_ = top;
    InvalidateAll();
}

void ListView::ClampTop()
{
    // Before the first layout there is no row height to scroll by.
    if (!laidOut_) {
        top_ = std::clamp(top_, 0, std::max(0, items_.Count() - 1));
        return;
    }
    // Passing the current top applies the limits again; the list is repainted only if they move
    // it, for example after items were removed.
    ScrollTo(top_);
}

void ListView::InvalidateRows(int first, int last)
{
    // Every change shows through here: what automation reads changes too.
    described_ = false;
    // Without a layout RowTop has no height to work with, so the whole window is repainted; an
    // empty range is treated the same way.
    if (!laidOut_ || last < first) {
        InvalidateAll();
        return;
    }
    RECT client{};
    GetClientRect(hwnd_, &client);
    RECT rows{client.left, RowTop(first), client.right, RowTop(last) + itemHeight_};
    RECT visible{};
    if (IntersectRect(&visible, &rows, &client))
        InvalidateRect(hwnd_, &visible, TRUE);
    // The scroll indicator shows the position among all the rows.
    if (Style() & WS_VSCROLL) {
        // Wider than the Scaled(4) bar that PaintScrollIndicator draws, because a border moves
        // that bar inwards.
        RECT indicator{client.right - Scaled(6), 0, client.right, client.bottom};
        InvalidateRect(hwnd_, &indicator, TRUE);
    }
}

void ListView::InvalidateAll()
{
    described_ = false;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

}  // namespace nimbrel::controls
