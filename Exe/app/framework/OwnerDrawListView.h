// The owner-drawn report list every list of the program is built on: each
// item shows two lines of text (the first in bold) beside an optional icon,
// with a thin separator line under it, and the list can show a text while it
// has no items.
//
// The object is a member of the window or dialog that shows the list. That
// owner creates the control (CreateListControl) or attaches one its template
// made (AttachListControl), and forwards WM_DRAWITEM and WM_MEASUREITEM of
// the list's id to DrawItem and MeasureItem and WM_NOTIFY to HandleNotify.
// Derived lists set the options below in their constructors, before the
// control is made.
#pragma once

#include <initializer_list>

#include "app/FontHolder.h"
#include "app/OwnedText.h"
#include "app/framework/GdiHolders.h"
#include "windows.h"
#include "commctrl.h"

class OwnerDrawListView {
public:
    OwnerDrawListView() = default;
    // Deletes the drawing objects and gives the control its own procedure
    // back if it still exists.
    virtual ~OwnerDrawListView();
    OwnerDrawListView(const OwnerDrawListView&) = delete;
    OwnerDrawListView& operator=(const OwnerDrawListView&) = delete;

    // An item was tapped or confirmed with the Action key.
    virtual HRESULT OnItemActivated(int index) = 0;
    // Draws one item, normally with DrawTwoLineItem.
    virtual HRESULT DrawItem(const DRAWITEMSTRUCT* request) = 0;
    // Sets the item height for two lines of text and the separator.
    // E_OUTOFMEMORY without a request, E_FAIL without the list or its fonts.
    virtual HRESULT MeasureItem(MEASUREITEMSTRUCT* request);

    // Creates the list control as child `controlId` of `parent` (with the
    // extra style bits) and prepares it; the parent then gets WM_SIZE to lay
    // it out. E_FAIL when the control or a drawing object cannot be made.
    HRESULT CreateListControl(HWND parent, int controlId, DWORD extraStyle);
    // Prepares a list control that a dialog template made; E_FAIL when the
    // handle is not a window.
    HRESULT AttachListControl(HWND list);

    // Draws the item of the request: the first line in bold (both lines
    // struck out when dimmed), the second in the normal font, each shortened
    // with an ellipsis when too long; the icon when one is given; the
    // highlight when selected; and the separator at the bottom. E_FAIL
    // without the list or when it cannot give the item's rectangles,
    // E_OUTOFMEMORY for a missing request or text.
    HRESULT DrawTwoLineItem(const DRAWITEMSTRUCT* request, LPCWSTR firstLine, LPCWSTR secondLine, HICON icon,
        bool dimmed);

    // A notification from the list: a tap on an item or the Action key on
    // the selected item calls OnItemActivated and returns its result. Every
    // other notification, a tap beside the items and the Action key on an
    // item that is not selected give E_FAIL; no notification E_OUTOFMEMORY.
    HRESULT HandleNotify(const NMHDR* notification);

    // Selects and focuses the item and scrolls it fully into view; -1
    // addresses every item.
    void SelectItem(int index);
    // Selects the first item whose label is the text; SelectItem(-1) when
    // none is. Nothing for a missing or empty text.
    void SelectItemByLabel(LPCWSTR text);
    // The selected item, or -1.
    int GetSelectedIndex() const;
    // What the item stores; 0 when the list refuses (no such item).
    LPARAM GetItemData(int index) const;
    // Greys the commands of the menu while no item is selected and enables
    // them while one is.
    void EnableForSelection(HMENU menu, std::initializer_list<UINT> commandIds) const;
    // The text shown while the list has no items; E_OUTOFMEMORY when it
    // cannot be copied (or is missing).
    HRESULT SetEmptyText(LPCWSTR text);

    // The control; null until it is created or attached.
    HWND ListWindow = nullptr;

protected:
    // Font size values of the two lines (negative: character height in
    // points).
    int BoldSize = -13;
    int NormalSize = -12;
    // The icon size; from the system's icon metrics once the drawing objects
    // are made, 0 with NoImageList.
    int IconWidth = 0;
    int IconHeight = 0;

    // Options, set by derived lists in their constructors.
    // Small icons (the system's small icon metrics) rather than large ones.
    bool SmallIcons = false;
    // No image list, so no icon column.
    bool NoImageList = false;
    // Make the struck-out font that dimmed items are drawn in.
    bool StrikeOut = false;
    // The icon at the right end of the row and the texts from the left edge.
    bool IconRight = false;
    // Drawn centred near the top while the list has no items; none by
    // default.
    OwnedText EmptyText;

private:
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnListMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HRESULT PrepareListControl();
    HRESULT MakeDrawingObjects();
    HRESULT DrawEmptyList(HDC dc);
    // The font a line of a dimmed item is drawn in: the struck-out one when
    // the list has it.
    HFONT LineFont(HFONT regular, bool dimmed) const;

    FontHolder boldFont_;
    FontHolder normalFont_;
    // Only with StrikeOut.
    FontHolder strikeOutFont_;
    PenHolder separatorPen_;
    // The list's small image list: it gives the icon column its size; the
    // icons themselves are drawn by the derived list. The control destroys
    // it with itself; this object does only when the control outlives it.
    HIMAGELIST imageList_ = nullptr;
    WNDPROC previousProc_ = nullptr;
};
