// The list view control ("SysListView32") in its report view: one row per
// item, the small image list's icon at the left of each row and the label
// beside it, or, with LVS_OWNERDRAWFIXED, rows the parent draws
// (WM_DRAWITEM) at the height it gives (WM_MEASUREITEM).
//
// The row height is settled when the list first lays its rows out (a paint,
// a rectangle, a hit test, scrolling), not while the control is created:
// the parent is not ready to answer before then. WM_SETFONT makes the list
// ask again at its next layout.
#pragma once

#include <optional>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winnls.h"
#include "winuser.h"
#include "commctrl.h"

#include "controls/ControlState.h"
#include "controls/ListViewItems.h"

namespace nimbrel::controls {

struct ListViewColumn {
    int format = LVCFMT_LEFT;
    int width = 0;
    std::u16string text;
};

class ListView {
public:
    explicit ListView(HWND hwnd);
    ~ListView();
    ListView(const ListView&) = delete;
    ListView& operator=(const ListView&) = delete;

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Publishes the description for automation when it may have changed.
    void PublishIfChanged();

private:
    // Items and columns (ListView.cpp).
    LRESULT InsertItem(const LVITEMW* item);
    LRESULT DeleteItem(int index);
    LRESULT DeleteAllItems();
    LRESULT GetItem(LVITEMW* item) const;
    LRESULT SetItem(const LVITEMW* item);
    LRESULT GetItemText(int index, LVITEMW* item) const;
    LRESULT SetItemText(int index, const LVITEMW* item);
    LRESULT SetItemState(int index, const LVITEMW* item);
    LRESULT FindItem(int start, const LVFINDINFOW* info) const;
    LRESULT SortItems(LPARAM parameter, PFNLVCOMPARE compare);
    LRESULT InsertColumn(int index, const LVCOLUMNW* column);
    LRESULT DeleteColumn(int index);
    LRESULT GetColumn(int index, LVCOLUMNW* column) const;
    LRESULT SetColumn(int index, const LVCOLUMNW* column);
    LRESULT SetColumnWidth(int index, int width);
    LRESULT SetImageList(WPARAM kind, HIMAGELIST list);
    LRESULT SetExtendedStyle(DWORD mask, DWORD style);
    // False when the item cannot take the state (LVM_SETITEMSTATE's rules).
    bool ChangeState(int index, UINT state, UINT mask);
    LRESULT Notify(UINT code, NMHDR& header) const;
    void Describe(ControlDescription& description) const;
    void NotifyItem(UINT code, int index, UINT oldState, UINT newState, LPARAM param) const;

    // Layout and scrolling (ListViewLayout.cpp).
    void EnsureLayout();
    // The rectangle of a row part (LVIR_*), laying the rows out first.
    std::optional<RECT> ItemRect(int index, int part);
    int DefaultItemHeight() const;
    int TextWidth(const std::u16string& text) const;
    int WidestLabel() const;
    RECT Content() const;
    int RowTop(int index) const;
    int IconWidth() const;
    int IconHeight() const;
    int RowWidth() const;
    int ClientHeight() const;
    int CountPerPage();
    int HitTest(LVHITTESTINFO* info);
    bool EnsureVisible(int index, bool partialOk);
    void ScrollTo(int top);
    void ClampTop();
    void InvalidateRows(int first, int last);
    void InvalidateAll();

    // Painting (ListViewPaint.cpp).
    void Paint();
    void EraseBackground(HDC dc) const;
    void PaintRow(HDC dc, int index);
    void DrawOwnRow(HDC dc, int index, const RECT& bounds, bool selected);
    void PaintScrollIndicator(HDC dc);
    void PaintBorder(HDC dc) const;
    bool ShowsSelection() const;

    // Keys and taps (ListViewInput.cpp).
    LRESULT DialogCode(const MSG* message) const;
    LRESULT OnKeyDown(WPARAM key, LPARAM flags);
    LRESULT OnTap(LPARAM position);
    void MoveFocusTo(int index);
    int FocusedItem() const;

    DWORD Style() const;
    bool OwnerDrawn() const;
    int Scaled(int pixelsAt96) const;

    HWND hwnd_;
    ListViewItems items_;
    std::vector<ListViewColumn> columns_;
    HIMAGELIST imageLists_[3] = {};
    DWORD extendedStyle_ = 0;
    HFONT font_ = nullptr;
    int itemHeight_ = 0;
    bool laidOut_ = false;
    int top_ = 0;
    bool hasFocus_ = false;
    bool redraw_ = true;
    bool described_ = false;  // the published description is current
};

}  // namespace nimbrel::controls
