// Common controls: the list view ("SysListView32") and image lists.
// Included by commctrl.h.
#pragma once

#include "windef.h"
#include "winuser.h"
#include "nimbrel/winuser_ownerdraw.h"

#ifndef WINCOMMCTRLAPI
// Declares image lists as exported functions on a handle, and the list view as a window class
// driven by messages. Each ListView_ helper packs its arguments into one SendMessageW call and
// casts the result back. SendMessageW returns only after the message is handled, so structures
// passed by pointer can live on the caller's stack. The mask member of LVITEMW and LVCOLUMNW says
// which other members count. The view answers through notifications whose structures start with an
// NMHDR, and ListView_SetImageList ties an image list to it.
#define WINCOMMCTRLAPI EXTERN_C NIMBREL_API
#endif

// ---------------------------------------------------------------------------
// Image lists: images of one size, kept by the list (the caller may destroy
// an icon once it is added) and drawn by index.

struct _IMAGELIST;
// The structure is only declared, so callers can hold the pointer but not look inside it; a list
// from ImageList_Create is released with ImageList_Destroy.
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
// The value is the bit depth itself: 0x18 is 24 and 0x20 is 32. Depths share bits (24 is 16 plus
// 8), so compare the whole field instead of testing one bit. Bit 0 stays free for ILC_MASK.
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_BLEND25 0x0002
#define ILD_BLEND50 0x0004
#define ILD_MASK 0x0010
#define ILD_IMAGE 0x0020
#define ILD_SELECTED ILD_BLEND50
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND ILD_BLEND50

#ifndef CLR_NONE
// The high byte is set in both values, which keeps them apart from colours made with RGB. The
// guard tests CLR_NONE alone, so a header that defines it earlier must supply CLR_DEFAULT too.
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L
#endif

// A list for images of cx by cy pixels. The initial and growth counts only
// size the storage: the list always grows as images are added.
WINCOMMCTRLAPI HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
WINCOMMCTRLAPI BOOL WINAPI ImageList_Destroy(HIMAGELIST list);
WINCOMMCTRLAPI int WINAPI ImageList_GetImageCount(HIMAGELIST list);
// Replaces image `index` with a copy of the icon (scaled to the list's
// size), or appends it for index -1; the index of the image, or -1.
WINCOMMCTRLAPI int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
#define ImageList_AddIcon(list, icon) ImageList_ReplaceIcon(list, -1, icon)
// Removes image `index`, or every image for -1.
WINCOMMCTRLAPI BOOL WINAPI ImageList_Remove(HIMAGELIST list, int index);
// The -1 that appends in ImageList_ReplaceIcon removes everything here. A failure index from that
// function must therefore not be passed on to ImageList_Remove.
#define ImageList_RemoveAll(list) ImageList_Remove(list, -1)
// ILD_TRANSPARENT draws the image over what is there; ILD_NORMAL fills the
// image's square with the list's background colour first, unless that is
// CLR_NONE (the default), which makes it transparent as well.
WINCOMMCTRLAPI BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
WINCOMMCTRLAPI BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
WINCOMMCTRLAPI COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
WINCOMMCTRLAPI COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST list);
// A new icon made from image `index`; the caller destroys it.
WINCOMMCTRLAPI HICON WINAPI ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

// ---------------------------------------------------------------------------
// List view.

#define WC_LISTVIEWW u"SysListView32"
#define WC_LISTVIEW WC_LISTVIEWW

// Styles.
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The view type is a two-bit number, not a set of flags. LVS_LIST (3) contains the LVS_REPORT bit,
// so mask the style first and compare the result for equality.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDRAWFIXED 0x0400
#define LVS_ALIGNTOP 0x0000
#define LVS_ALIGNLEFT 0x0800
// The mask also covers 0x0400, the bit of LVS_OWNERDRAWFIXED: a left-aligned owner-drawn view
// masks to 0x0C00, which is not equal to LVS_ALIGNLEFT.
#define LVS_ALIGNMASK 0x0C00
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

// Extended styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
#define LVS_EX_GRIDLINES 0x00000001
// These values reuse bits of the plain styles (LVS_EX_CHECKBOXES is 4, like LVS_SINGLESEL), so
// they must go through ListView_SetExtendedListViewStyle and not into the window's style.
#define LVS_EX_SUBITEMIMAGES 0x00000002
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_TWOCLICKACTIVATE 0x00000080

// Messages.
#define LVM_FIRST 0x1000
// Message numbers have a meaning only for this window class. The date-time picker also starts at
// 0x1000, so 0x1002 sent to a picker is DTM_SETSYSTEMTIME.
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_FINDITEMW (LVM_FIRST + 83)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVM_GETITEM LVM_GETITEMW
#define LVM_SETITEM LVM_SETITEMW
#define LVM_INSERTITEM LVM_INSERTITEMW
#define LVM_FINDITEM LVM_FINDITEMW
#define LVM_GETCOLUMN LVM_GETCOLUMNW
#define LVM_SETCOLUMN LVM_SETCOLUMNW
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNW
#define LVM_GETITEMTEXT LVM_GETITEMTEXTW
#define LVM_SETITEMTEXT LVM_SETITEMTEXTW

// Items.
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIF_NORECOMPUTE 0x0800
#define LVIF_DI_SETITEM 0x1000

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_OVERLAYMASK 0x0F00
// The top four bits hold a one-based state image number, not four flags: image 2 is 0x2000, and 0
// means no state image.
#define LVIS_STATEIMAGEMASK 0xF000

// A marker, not an address: widening -1 through LONG_PTR sets every bit of the pointer. Code that
// handles pszText must compare against it before reading any characters.
#define LPSTR_TEXTCALLBACKW ((LPWSTR)(LONG_PTR)-1)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW
// This equals the failure result of ImageList_ReplaceIcon, so check that result before storing it
// in iImage.
#define I_IMAGECALLBACK (-1)

// For reading and writing whole items, mask (LVIF_*) selects the members that count, and stateMask
// selects the bits of state. pszText is the text when setting, but a buffer supplied by the
// caller, cchTextMax characters long, when getting.
typedef struct tagLVITEMW {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
} LVITEMW, *LPLVITEMW;
typedef LVITEMW LVITEM;
typedef LPLVITEMW LPLVITEM;
#define LV_ITEMW LVITEMW
#define LV_ITEM LVITEMW

// Columns.
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
// Left is 0 and cannot be found by testing a bit; compare the masked value instead.
#define LVCFMT_JUSTIFYMASK 0x0003

#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

// As with items, only members named in mask (LVCF_*) count, and cchTextMax matters only when
// pszText is a buffer to be filled.
typedef struct tagLVCOLUMNW {
    UINT mask;
    int fmt;
    int cx;
    LPWSTR pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
} LVCOLUMNW, *LPLVCOLUMNW;
typedef LVCOLUMNW LVCOLUMN;
typedef LPLVCOLUMNW LPLVCOLUMN;
#define LV_COLUMNW LVCOLUMNW
#define LV_COLUMN LVCOLUMNW

// LVM_GETNEXTITEM.
#define LVNI_ALL 0x0000
// The low four values equal the LVIS_* bits of the same names; the directions sit in the next
// byte, so a state and a direction can be combined.
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800

// LVM_FINDITEM. LVFI_STRING matches a whole label without regard to letter
// case, LVFI_PARTIAL its beginning; the search starts after iStart.
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
#define LVFI_NEARESTXY 0x0040

// The flags choose the members used: psz for the two text searches, lParam for LVFI_PARAM, and pt
// with vkDirection for LVFI_NEARESTXY.
typedef struct tagLVFINDINFOW {
    UINT flags;
    LPCWSTR psz;
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
} LVFINDINFOW, *LPFINDINFOW;
typedef LVFINDINFOW LVFINDINFO;
#define LV_FINDINFOW LVFINDINFOW
#define LV_FINDINFO LVFINDINFOW

// LVM_HITTEST.
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// Has the same value as LVHT_ONITEMSTATEICON, so a point above the view also passes a test against
// LVHT_ONITEM (0x0E). Check the item index as well as the flags.
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

// The caller fills in pt, in client coordinates; the other members are results.
typedef struct tagLVHITTESTINFO {
    POINT pt;
    UINT flags;
    int iItem;
    int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;
#define LV_HITTESTINFO LVHITTESTINFO

// LVM_GETITEMRECT.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

// LVM_SETIMAGELIST / LVM_GETIMAGELIST.
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

// Receives the lParam values of two items, not their indexes, and returns a negative, zero or
// positive number for their order. Items need distinguishing lParam values for this to work.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM first, LPARAM second, LPARAM sortParameter);

// Notifications.
#define LVN_FIRST (0U - 100U)
#define LVN_LAST (0U - 199U)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_KEYDOWN (LVN_FIRST - 55)

typedef struct tagNMLISTVIEW {
    // The header comes first so that a handler can read the message's lParam as an NMHDR, check
    // the code, and only then cast to this type. A change shows by comparing states: an item has
    // just been selected when LVIS_SELECTED is in uNewState but not in uOldState.
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;
#define NM_LISTVIEW NMLISTVIEW

// NM_CLICK, NM_RETURN and LVN_ITEMACTIVATE: iItem is the item acted on (the
// focused item for a key, the item under ptAction for a tap, -1 for none).
typedef struct tagNMITEMACTIVATE {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
    // The members before this one match NMLISTVIEW in type and order; only this one is extra.
    UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

typedef struct tagLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
} NMLVKEYDOWN, *LPNMLVKEYDOWN;

// The message helpers, as functions so that a result may be left unused.
inline int ListView_GetItemCount(HWND w)
{
    return (int)SendMessageW(w, LVM_GETITEMCOUNT, 0, 0);
}
inline BOOL ListView_GetItem(HWND w, LVITEMW* item)
{
    // The index travels in item->iItem, and wParam stays 0. The caller must set iItem, iSubItem
    // and mask before the call.
    return (BOOL)SendMessageW(w, LVM_GETITEMW, 0, (LPARAM)item);
}
inline BOOL ListView_SetItem(HWND w, const LVITEMW* item)
{
    return (BOOL)SendMessageW(w, LVM_SETITEMW, 0, (LPARAM)item);
}
inline int ListView_InsertItem(HWND w, const LVITEMW* item)
{
    // Use the returned index for later calls, since the item need not end up at the requested
    // iItem; -1 means failure.
    return (int)SendMessageW(w, LVM_INSERTITEMW, 0, (LPARAM)item);
}
inline BOOL ListView_DeleteItem(HWND w, int i)
{
    // Items after the deleted one move down by one index, so a loop that deletes several should
    // run from the last to the first.
    return (BOOL)SendMessageW(w, LVM_DELETEITEM, (WPARAM)i, 0);
}
inline BOOL ListView_DeleteAllItems(HWND w)
{
    return (BOOL)SendMessageW(w, LVM_DELETEALLITEMS, 0, 0);
}
inline int ListView_GetNextItem(HWND w, int i, UINT flags)
{
    // Start with -1 to include item 0, then pass each result back in until -1 comes back. The
    // flags fit in the low word.
    return (int)SendMessageW(w, LVM_GETNEXTITEM, (WPARAM)i, MAKELPARAM(flags, 0));
}
inline int ListView_FindItem(HWND w, int start, const LVFINDINFOW* info)
{
    return (int)SendMessageW(w, LVM_FINDITEMW, (WPARAM)start, (LPARAM)info);
}
// The part (LVIR_*) travels in rect->left.
inline BOOL ListView_GetItemRect(HWND w, int i, RECT* rect, int part)
{
    // The rectangle is both input and output, so its old left value is lost. A null pointer skips
    // the write, but the message is still sent.
    if (rect)
        rect->left = part;
    return (BOOL)SendMessageW(w, LVM_GETITEMRECT, (WPARAM)i, (LPARAM)rect);
}
inline int ListView_HitTest(HWND w, LVHITTESTINFO* info)
{
    return (int)SendMessageW(w, LVM_HITTEST, 0, (LPARAM)info);
}
inline BOOL ListView_EnsureVisible(HWND w, int i, BOOL partialOk)
{
    // MAKELPARAM keeps only the low 16 bits, so partialOk should be TRUE or FALSE: a nonzero value
    // such as 0x10000 would arrive as 0.
    return (BOOL)SendMessageW(w, LVM_ENSUREVISIBLE, (WPARAM)i, MAKELPARAM(partialOk, 0));
}
inline BOOL ListView_RedrawItems(HWND w, int first, int last)
{
    return (BOOL)SendMessageW(w, LVM_REDRAWITEMS, (WPARAM)first, (LPARAM)last);
}
inline int ListView_GetColumnWidth(HWND w, int column)
{
    return (int)SendMessageW(w, LVM_GETCOLUMNWIDTH, (WPARAM)column, 0);
}
inline BOOL ListView_SetColumnWidth(HWND w, int column, int cx)
{
    // Only the low 16 bits of the width are sent. LVSCW_AUTOSIZE arrives as 0xFFFF and
    // LVSCW_AUTOSIZE_USEHEADER as 0xFFFE, so the receiver has to read the word as signed.
    return (BOOL)SendMessageW(w, LVM_SETCOLUMNWIDTH, (WPARAM)column, MAKELPARAM(cx, 0));
}
inline int ListView_InsertColumn(HWND w, int column, const LVCOLUMNW* info)
{
    return (int)SendMessageW(w, LVM_INSERTCOLUMNW, (WPARAM)column, (LPARAM)info);
}
inline BOOL ListView_DeleteColumn(HWND w, int column)
{
    return (BOOL)SendMessageW(w, LVM_DELETECOLUMN, (WPARAM)column, 0);
}
inline BOOL ListView_GetColumn(HWND w, int column, LVCOLUMNW* info)
{
    return (BOOL)SendMessageW(w, LVM_GETCOLUMNW, (WPARAM)column, (LPARAM)info);
}
inline BOOL ListView_SetColumn(HWND w, int column, const LVCOLUMNW* info)
{
    return (BOOL)SendMessageW(w, LVM_SETCOLUMNW, (WPARAM)column, (LPARAM)info);
}
inline int ListView_GetTopIndex(HWND w)
{
    return (int)SendMessageW(w, LVM_GETTOPINDEX, 0, 0);
}
inline int ListView_GetCountPerPage(HWND w)
{
    return (int)SendMessageW(w, LVM_GETCOUNTPERPAGE, 0, 0);
}
// Index -1 sets the state of every item.
inline void ListView_SetItemState(HWND w, int i, UINT state, UINT mask)
{
    // mask can stay 0 because this message goes by stateMask. Bits outside it keep their values:
    // state 0 with mask LVIS_SELECTED deselects and leaves the focus alone.
    LVITEMW item = {};
    item.stateMask = mask;
    item.state = state;
    SendMessageW(w, LVM_SETITEMSTATE, (WPARAM)i, (LPARAM)&item);
}
inline UINT ListView_GetItemState(HWND w, int i, UINT mask)
{
    return (UINT)SendMessageW(w, LVM_GETITEMSTATE, (WPARAM)i, (LPARAM)mask);
}
inline void ListView_GetItemText(HWND w, int i, int subItem, LPWSTR text, int capacity)
{
    // The item index goes in wParam, so only the column and buffer are filled in. Sub-item 0 is
    // the item's own label, and capacity counts characters, not bytes.
    LVITEMW item = {};
    item.iSubItem = subItem;
    item.cchTextMax = capacity;
    item.pszText = text;
    SendMessageW(w, LVM_GETITEMTEXTW, (WPARAM)i, (LPARAM)&item);
}
inline void ListView_SetItemText(HWND w, int i, int subItem, LPWSTR text)
{
    LVITEMW item = {};
    item.iSubItem = subItem;
    item.pszText = text;
    SendMessageW(w, LVM_SETITEMTEXTW, (WPARAM)i, (LPARAM)&item);
}
inline BOOL ListView_SortItems(HWND w, PFNLVCOMPARE compare, LPARAM parameter)
{
    // The order is swapped against the helper's own arguments: the parameter goes in wParam and
    // the function in lParam. Indexes saved before the sort may name other items afterwards.
    return (BOOL)SendMessageW(w, LVM_SORTITEMS, (WPARAM)parameter, (LPARAM)compare);
}
inline UINT ListView_GetSelectedCount(HWND w)
{
    return (UINT)SendMessageW(w, LVM_GETSELECTEDCOUNT, 0, 0);
}
inline HIMAGELIST ListView_SetImageList(HWND w, HIMAGELIST list, int kind)
{
    // The result is the list used before for this kind, or null, and not the new one.
    return (HIMAGELIST)SendMessageW(w, LVM_SETIMAGELIST, (WPARAM)kind, (LPARAM)list);
}
inline HIMAGELIST ListView_GetImageList(HWND w, int kind)
{
    return (HIMAGELIST)SendMessageW(w, LVM_GETIMAGELIST, (WPARAM)kind, 0);
}
// Changes the extended styles of the mask (every style for a mask of 0);
// returns the styles before.
inline DWORD ListView_SetExtendedListViewStyleEx(HWND w, DWORD mask, DWORD style)
{
    // With mask LVS_EX_FULLROWSELECT and style 0, only that style is cleared.
    return (DWORD)SendMessageW(w, LVM_SETEXTENDEDLISTVIEWSTYLE, (WPARAM)mask, (LPARAM)style);
}
inline DWORD ListView_SetExtendedListViewStyle(HWND w, DWORD style)
{
    // Mask 0 replaces the whole set: if 0x20 is on, passing 0x01 leaves 0x01 alone. To add one
    // style, use the Ex form with that style as the mask.
    return ListView_SetExtendedListViewStyleEx(w, 0, style);
}
inline DWORD ListView_GetExtendedListViewStyle(HWND w)
{
    return (DWORD)SendMessageW(w, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
}
