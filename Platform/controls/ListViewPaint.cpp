// Painting the list view: the background, each visible row (drawn by the
// parent for an owner-drawn list) and the slim scroll indicator.
#include "controls/ListView.h"

#include <algorithm>

#include "controls/SelectedObject.h"

namespace nimbrel::controls {

// Draws one frame inside another, Scaled(1) of them, which is the width Content keeps free of
// rows. The colour follows hasFocus_, so a change of focus has to repaint the border. The brush
// belongs to the system and is not deleted.
void ListView::PaintBorder(HDC dc) const
{
    if (!(Style() & WS_BORDER))
        return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    HBRUSH brush = GetSysColorBrush(hasFocus_ ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW);
    for (int i = 0; i < Scaled(1); ++i) {
        const RECT edge{client.left + i, client.top + i, client.right - i, client.bottom - i};
        FrameRect(dc, &edge, brush);
    }
}

bool ListView::ShowsSelection() const
{
    return hasFocus_ || (Style() & LVS_SHOWSELALWAYS);
}

void ListView::EraseBackground(HDC dc) const
{
    if (!dc)
        return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
}

void ListView::Paint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd_, &paint);
    if (!dc)
        return;
    // With drawing turned off, BeginPaint and EndPaint still run: they mark the area as painted,
    // without which WM_PAINT would keep coming.
    if (redraw_) {
        if (paint.fErase)
            EraseBackground(dc);
        // Must come before the division below, since itemHeight_ is 0 until the first layout.
        EnsureLayout();
        // One more than the whole rows, for a row cut off at the bottom. At 100 pixels and 30 a
        // row this is 4, and the loop tries rows top_ to top_ + 4; the overlap test drops those
        // outside the area to be painted.
        const int page = ClientHeight() / itemHeight_ + 1;
        for (int i = top_; i < items_.Count() && i <= top_ + page; ++i) {
            const RECT row{paint.rcPaint.left, RowTop(i), paint.rcPaint.right, RowTop(i) + itemHeight_};
            RECT overlap{};
            if (IntersectRect(&overlap, &row, &paint.rcPaint))
                PaintRow(dc, i);
        }
        // The indicator and then the border go on after the rows, which would otherwise cover
        // them.
        PaintScrollIndicator(dc);
        PaintBorder(dc);
        // Rows without labels are described by what they drew.
        described_ = false;
    }
    EndPaint(hwnd_, &paint);
}

void ListView::PaintRow(HDC dc, int index)
{
    const auto bounds = ItemRect(index, LVIR_BOUNDS);
    if (!bounds)
        return;
    const ListViewItem& item = items_[index];
    const bool selected = (item.state & LVIS_SELECTED) && ShowsSelection();
    // Set up before the branch, so that font_ applies to the parent's drawing as well as to the
    // list's own.
    const SelectedObject font(dc, font_);
    if (!OwnerDrawn()) {
        DrawOwnRow(dc, index, *bounds, selected);
        return;
    }
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_LISTVIEW;
    draw.CtlID = UINT(GetDlgCtrlID(hwnd_));
    draw.itemID = UINT(index);
    draw.itemAction = ODA_DRAWENTIRE;
    // The focus mark needs the real focus, while a selection also shows without it under
    // LVS_SHOWSELALWAYS.
    draw.itemState = (selected ? ODS_SELECTED : 0) | ((item.state & LVIS_FOCUSED) && hasFocus_ ? ODS_FOCUS : 0);
    draw.hwndItem = hwnd_;
    draw.hDC = dc;
    draw.rcItem = *bounds;
    // The parent gets the item's own value here and its index in itemID; the label is not passed.
    draw.itemData = ULONG_PTR(item.param);
    HWND parent = GetParent(hwnd_);
    if (parent)
        SendMessageW(parent, WM_DRAWITEM, WPARAM(draw.CtlID), reinterpret_cast<LPARAM>(&draw));
}

// Relies on PaintRow having found bounds for the index: the label and icon rectangles then exist
// too and are used without a test.
void ListView::DrawOwnRow(HDC dc, int index, const RECT& bounds, bool selected)
{
    const ListViewItem& item = items_[index];
    const auto label = ItemRect(index, LVIR_LABEL);
    const auto icon = ItemRect(index, LVIR_ICON);
    RECT highlight = (extendedStyle_ & LVS_EX_FULLROWSELECT) ? bounds : *label;
    FillRect(dc, &bounds, GetSysColorBrush(COLOR_WINDOW));
    if (selected)
        FillRect(dc, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
    if (imageLists_[LVSIL_SMALL] && icon->right > icon->left) {
        // Centres the icon in the row: a 16 pixel icon in a 30 pixel row starts 7 pixels down.
        const int y = bounds.top + (itemHeight_ - IconHeight()) / 2;
        ImageList_Draw(imageLists_[LVSIL_SMALL], item.image, dc, icon->left + Scaled(2), y, ILD_TRANSPARENT);
    }
    RECT text = *label;
    text.left += Scaled(4);
    text.right -= Scaled(4);
    // Keeps the highlight visible behind the letters, which would otherwise be drawn on boxes of
    // the background colour.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, item.text.c_str(), int(item.text.size()), &text,
        DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void ListView::PaintScrollIndicator(HDC dc)
{
    if (!(Style() & WS_VSCROLL))
        return;
    const int page = CountPerPage();
    const int count = items_.Count();
    // No bar is drawn when every row fits on the page.
    if (count <= page || count == 0)
        return;
    const RECT client = Content();
    const int width = Scaled(4);
    const RECT track{client.right - width, client.top, client.right, client.bottom};
    FillRect(dc, &track, GetSysColorBrush(COLOR_BTNFACE));
    const int height = client.bottom - client.top;
    // The thumb's share of the track is the page's share of the rows, but at least Scaled(10). For
    // a height of 200, a page of 5 and 20 rows it is 50, leaving a travel of 150; the largest top
    // is 15, so top_ 15 puts the thumb at 150 and its end at the bottom of the track.
    const int thumbHeight = std::max(Scaled(10), height * std::max(page, 1) / count);
    const int travel = std::max(0, height - thumbHeight);
    // At least 1, as the next line divides by it.
    const int maxTop = std::max(1, count - std::max(page, 1));
    const int thumbTop = client.top + travel * std::min(top_, maxTop) / maxTop;
    const RECT thumb{track.left, thumbTop, track.right, thumbTop + thumbHeight};
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNSHADOW));
}

}  // namespace nimbrel::controls
