/*
 * Turns a list view control into a one-column list whose rows show two lines of text, an optional
 * icon and a separator. Creating or attaching the control subclasses it, so its messages pass
 * through OnListMessage before its former procedure, while the owner forwards measuring and
 * notifications to the methods here. The fonts and the pen belong to the object, but the image
 * list normally goes with the control. DrawTwoLineItem divides up the height that MeasureItem
 * computes, so a change to the row's layout concerns both.
 */
#include "app/framework/OwnerDrawListView.h"

#include "app/framework/PlatformType.h"
#include "app/framework/ScreenScale.h"

namespace {

// WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL |
// LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER |
// LVS_NOSORTHEADER: one column of rows that the owner draws.
constexpr DWORD ListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                            LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER;
// A tap activates the row it lands on, and the highlight spans the row.
constexpr DWORD ListExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE;

// Sizes at 96 DPI.
constexpr int TextMargin = 5;
constexpr int EmptyTextGap = 10;
constexpr int PocketPCSpacing = 10;
constexpr int PhoneSpacing = 5;

constexpr int PointsPerInch = 72;

// The cell-independent character height for a font size value: positive,
// so that the font is chosen by its cell height, truncated toward zero.
LONG FontHeight(int size)
{
    // Multiplying before dividing loses only the final fraction, and the result has the opposite
    // sign to size: at 96 DPI a size of -10 gives 960 / 72 = 13.
    return -(Screen.VerticalDpi() * size) / PointsPerInch;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// What a device context had selected before drawing, put back when drawing
// ends, whichever way it ends.
class SelectedObjects {
public:
    explicit SelectedObjects(HDC dc) : dc_(dc) {}
    ~SelectedObjects()
    {
        if (font_)
            SelectObject(dc_, font_);
        if (pen_)
            SelectObject(dc_, pen_);
    }
    SelectedObjects(const SelectedObjects&) = delete;
    SelectedObjects& operator=(const SelectedObjects&) = delete;

    void Font(HFONT font)
    {
        const HGDIOBJ previous = SelectObject(dc_, font);
        // Only the first font replaced is the context's own; a later call replaces one selected
        // here, which must not be put back.
        if (!font_)
            font_ = previous;
    }
    void Pen(HPEN pen)
    {
        const HGDIOBJ previous = SelectObject(dc_, pen);
        if (!pen_)
            pen_ = previous;
    }

private:
    HDC dc_;
    HGDIOBJ font_ = nullptr;
    HGDIOBJ pen_ = nullptr;
};

// The text colour, background colour and background mode of a device
// context, put back when drawing ends.
class TextColours {
public:
    // SetTextColor and SetBkColor return the colour they replace, so one call both sets the new
    // colour and saves the old.
    TextColours(HDC dc, COLORREF text, COLORREF background)
        : dc_(dc), text_(SetTextColor(dc, text)), background_(SetBkColor(dc, background))
    {
    }
    ~TextColours()
    {
        SetTextColor(dc_, text_);
        SetBkColor(dc_, background_);
    }
    TextColours(const TextColours&) = delete;
    TextColours& operator=(const TextColours&) = delete;

private:
    HDC dc_;
    COLORREF text_;
    COLORREF background_;
};

// The list's device context for measuring, released when measuring ends.
class ListDc {
public:
    explicit ListDc(HWND list) : list_(list), dc_(GetDC(list)) {}
    ~ListDc()
    {
        if (dc_)
            ReleaseDC(list_, dc_);
    }
    ListDc(const ListDc&) = delete;
    ListDc& operator=(const ListDc&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND list_;
    HDC dc_;
};

// The height of one line of the font: its cell and the leading above it.
bool LineHeight(HDC dc, HFONT font, SelectedObjects& selected, int& height)
{
    // The metrics are those of the font selected at the moment, so the selection has to come
    // first.
    selected.Font(font);
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc, &metrics))
        return false;
    height = metrics.tmHeight + metrics.tmExternalLeading;
    return true;
}

}  // namespace

OwnerDrawListView::~OwnerDrawListView()
{
    // The control normally goes with its parent first, and its image lists
    // with it. When it is still there, it must not call into this object or
    // keep the image list, which goes with the object instead.
    if (!ListWindow || !IsWindow(ListWindow))
        return;
    // The control may no longer be bound to this object, and then its procedure and user data are
    // left alone.
    if (GetWindowLongPtrW(ListWindow, GWL_USERDATA) != reinterpret_cast<LONG_PTR>(this))
        return;
    // Setting null returns the list that was attached; it is deleted only when it is the one made
    // here.
    if (imageList_ && ListView_SetImageList(ListWindow, nullptr, LVSIL_SMALL) == imageList_)
        ImageListDeleter()(imageList_);
    if (previousProc_)
        SetWindowLongPtrW(ListWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    SetWindowLongPtrW(ListWindow, GWL_USERDATA, 0);
}

HRESULT OwnerDrawListView::CreateListControl(HWND parent, int controlId, DWORD extraStyle)
{
    ListWindow = CreateWindowExW(0, WC_LISTVIEWW, nullptr, ListStyle | extraStyle, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
        GetModuleHandleW(nullptr), nullptr);
    if (!ListWindow)
        return E_FAIL;
    return PrepareListControl();
}

HRESULT OwnerDrawListView::AttachListControl(HWND list)
{
    if (!IsWindow(list))
        return E_FAIL;
    ListWindow = list;
    return PrepareListControl();
}

HRESULT OwnerDrawListView::PrepareListControl()
{
    // A control prepared before keeps the procedure it had then; taking
    // ListProc as its own would make every message call itself.
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(ListWindow, GWL_WNDPROC));
    if (current != &OwnerDrawListView::ListProc)
        previousProc_ = current;
    // The user data goes in before the procedure, because ListProc finds the object through it and
    // would otherwise send messages to DefWindowProcW instead of the control's own procedure.
    SetWindowLongPtrW(ListWindow, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(ListWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnerDrawListView::ListProc));

    const HRESULT made = MakeDrawingObjects();
    if (FAILED(made))
        return made;

    ListView_SetExtendedListViewStyleEx(ListWindow, ListExtendedStyle, ListExtendedStyle);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    // The column has to exist before the WM_SIZE sent below, which can resize the list and so set
    // the width of column 0.
    if (ListView_InsertColumn(ListWindow, 0, &column) < 0)
        return E_FAIL;

    // The parent lays the list out on WM_SIZE.
    SendMessageW(GetParent(ListWindow), WM_SIZE, SIZE_RESTORED, 0);
    return S_OK;
}

HRESULT OwnerDrawListView::MakeDrawingObjects()
{
    LOGFONTW logFont{};
    if (!GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(logFont), &logFont))
        return E_FAIL;
    const ListDc dc(ListWindow);
    if (!dc.Get())
        return E_FAIL;

    logFont.lfWeight = FW_BOLD;
    logFont.lfHeight = FontHeight(BoldSize);
    boldFont_.reset(CreateFontIndirectW(&logFont));
    logFont.lfWeight = FW_NORMAL;
    logFont.lfStrikeOut = FALSE;
    logFont.lfHeight = FontHeight(NormalSize);
    normalFont_.reset(CreateFontIndirectW(&logFont));
    if (!boldFont_ || !normalFont_)
        return E_FAIL;
    if (StrikeOut) {
        // The structure still holds the normal weight and height, so the struck-out font matches
        // the second line's font.
        logFont.lfStrikeOut = TRUE;
        strikeOutFont_.reset(CreateFontIndirectW(&logFont));
        if (!strikeOutFont_)
            return E_FAIL;
    }

    separatorPen_.reset(CreatePen(PS_SOLID, Screen.LineScale(), GetSysColor(COLOR_BTNFACE)));
    if (!separatorPen_)
        return E_FAIL;

    if (NoImageList)
        return S_OK;
    IconWidth = GetSystemMetrics(SmallIcons ? SM_CXSMICON : SM_CXICON);
    IconHeight = GetSystemMetrics(SmallIcons ? SM_CYSMICON : SM_CYICON);
    // No image is added here, as DrawTwoLineItem paints icons from their handles; the list's icon
    // size makes the control reserve the area reported as LVIR_ICON.
    imageList_ = ImageList_Create(IconWidth, IconHeight, ILC_COLOR32 | ILC_MASK, 0, 0);
    if (!imageList_)
        return E_FAIL;
    ListView_SetImageList(ListWindow, imageList_, LVSIL_SMALL);
    return S_OK;
}

LRESULT CALLBACK OwnerDrawListView::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<OwnerDrawListView*>(GetWindowLongPtrW(list, GWL_USERDATA));
    if (!self)
        return DefWindowProcW(list, message, wParam, lParam);
    return self->OnListMessage(message, wParam, lParam);
}

LRESULT OwnerDrawListView::OnListMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // The one column spans the list.
        ListView_SetColumnWidth(ListWindow, 0, LOWORD(lParam));
        break;
    case WM_ERASEBKGND:
        // The answer 1 says that the background is done; with rows present or no text set, the
        // control erases it itself.
        if (SUCCEEDED(DrawEmptyList(reinterpret_cast<HDC>(wParam))))
            return 1;
        break;
    case WM_NCDESTROY: {
        // The control is gone; the object may outlive it (a static window
        // object) and must not reach for it afterwards.
        const LRESULT result = CallWindowProcW(previousProc_, ListWindow, message, wParam, lParam);
        // The handles are cleared only after the former procedure has run, because the call above
        // still passes ListWindow. The image list goes with the control, so its handle is dropped
        // and not destroyed.
        ListWindow = nullptr;
        imageList_ = nullptr;
        return result;
    }
    default:
        break;
    }
    return CallWindowProcW(previousProc_, ListWindow, message, wParam, lParam);
}

HRESULT OwnerDrawListView::DrawEmptyList(HDC dc)
{
    if (ListView_GetItemCount(ListWindow) != 0)
        return E_FAIL;
    if (!EmptyText)
        return E_OUTOFMEMORY;

    RECT client{};
    GetClientRect(ListWindow, &client);
    const TextColours colours(dc, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW));
    const BrushHolder background(CreateSolidBrush(GetSysColor(COLOR_WINDOW)));
    FillRect(dc, &client, background.get());

    SelectedObjects selected(dc);
    selected.Font(normalFont_.get());
    // The whole area is filled before the top moves down, so the gap above the text is painted as
    // well.
    client.top += Screen.Vertical(EmptyTextGap);
    DrawTextW(dc, EmptyText.get(), -1, &client, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
    return S_OK;
}

HRESULT OwnerDrawListView::MeasureItem(MEASUREITEMSTRUCT* request)
{
    if (!request)
        return E_OUTOFMEMORY;
    // Until the fonts exist there is nothing to measure, and the request keeps the height it came
    // with.
    if (!ListWindow || !boldFont_ || !normalFont_)
        return E_FAIL;
    const ListDc dc(ListWindow);
    if (!dc.Get())
        return E_FAIL;

    int boldLine = 0;
    int normalLine = 0;
    {
        SelectedObjects selected(dc.Get());
        if (!LineHeight(dc.Get(), boldFont_.get(), selected, boldLine) ||
            !LineHeight(dc.Get(), normalFont_.get(), selected, normalLine))
            return E_FAIL;
    }
    const int spacing = Screen.Vertical(GetPlatformType() == PlatformPocketPC ? PocketPCSpacing : PhoneSpacing);
    // For example, a spacing of 10, lines of 16 and 14 and a separator of 1 make a row 41 high.
    request->itemHeight = static_cast<UINT>(spacing + boldLine + normalLine + Screen.LineScale());
    return S_OK;
}

HFONT OwnerDrawListView::LineFont(HFONT regular, bool dimmed) const
{
    // The struck-out font replaces either line's font, so a dimmed first line is no longer bold;
    // without that font the regular one stays.
    if (dimmed && strikeOutFont_)
        return strikeOutFont_.get();
    return regular;
}

// Reads the row's rectangles first, so a failure there returns before anything is painted. The
// device context's font, pen, colours and background mode are put back at the end.
HRESULT OwnerDrawListView::DrawTwoLineItem(
    const DRAWITEMSTRUCT* request, LPCWSTR firstLine, LPCWSTR secondLine, HICON icon, bool dimmed)
{
    const int margin = Screen.Horizontal(TextMargin);
    if (!ListWindow)
        return E_FAIL;
    if (!request || !firstLine || !secondLine)
        return E_OUTOFMEMORY;

    const int index = static_cast<int>(request->itemID);
    RECT iconRect{};
    if (icon && !ListView_GetItemRect(ListWindow, index, &iconRect, LVIR_ICON))
        return E_FAIL;
    RECT bounds{};
    RECT label{};
    if (!ListView_GetItemRect(ListWindow, index, &bounds, LVIR_BOUNDS) ||
        !ListView_GetItemRect(ListWindow, index, &label, LVIR_LABEL))
        return E_FAIL;

    LONG textLeft = label.left;
    // The icon moves to the right end and the text gives way: with a label ending at 240, a margin
    // of 5 and an icon area 32 wide, the icon takes 203 to 235 and the text ends at 198.
    if (IconRight) {
        if (icon) {
            const LONG width = iconRect.right - iconRect.left;
            iconRect.right = label.right - margin;
            iconRect.left = iconRect.right - width;
            label.right = iconRect.left;
        }
        textLeft = 0;
    }
    textLeft += margin;

    const bool selected = (request->itemState & ODS_SELECTED) != 0;
    int textColour = dimmed ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
    int fillColour = COLOR_WINDOW;
    // Selection overrides the grey of a dimmed row, but not its font.
    if (selected) {
        textColour = COLOR_HIGHLIGHTTEXT;
        fillColour = COLOR_HIGHLIGHT;
    }

    const HDC dc = request->hDC;
    // The full bottom is kept for the separator, as bounds is shortened to leave that strip out of
    // the fill: a row from 0 to 41 with a line of 1 is filled up to 40 and has its separator at
    // 40.
    const LONG itemBottom = bounds.bottom;
    bounds.bottom -= Screen.LineScale();
    const BrushHolder fill(CreateSolidBrush(GetSysColor(fillColour)));
    FillRect(dc, &bounds, fill.get());
    const int half = Height(bounds) / 2;

    const TextColours colours(dc, GetSysColor(textColour), GetSysColor(fillColour));
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    SelectedObjects objects(dc);
    constexpr UINT LineFormat = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

    // The first line sits at the bottom of the upper half and the second at the top of the lower
    // half, so they meet in the middle: in a label from 0 to 41 the halves are 0 to 20 and 21 to
    // 41.
    RECT first{textLeft, label.top, label.right - margin, label.top + half};
    objects.Font(LineFont(boldFont_.get(), dimmed));
    DrawTextW(dc, firstLine, -1, &first, LineFormat | DT_BOTTOM);

    RECT second{textLeft, label.bottom - half, label.right - margin, label.bottom};
    objects.Font(LineFont(normalFont_.get(), dimmed));
    DrawTextW(dc, secondLine, -1, &second, LineFormat | DT_TOP);
    SetBkMode(dc, previousMode);

    // Zero sizes without DI_DEFAULTSIZE draw the icon at its own size; a height of 32 in a filled
    // row of 40 puts it 4 below the top of its area.
    if (icon)
        DrawIconEx(dc, iconRect.left, iconRect.top + (Height(bounds) - IconHeight) / 2, icon, 0, 0, 0, nullptr,
            DI_NORMAL);

    objects.Pen(separatorPen_.get());
    const int separatorY = itemBottom - Screen.LineScale();
    MoveToEx(dc, 0, separatorY, nullptr);
    LineTo(dc, bounds.right, separatorY);
    return S_OK;
}

HRESULT OwnerDrawListView::HandleNotify(const NMHDR* notification)
{
    if (!notification)
        return E_OUTOFMEMORY;
    int index = -1;
    switch (notification->code) {
    case NM_RETURN: {
        index = reinterpret_cast<const NMITEMACTIVATE*>(notification)->iItem;
        // The Action key acts on the selected item only.
        if (index < 0 || !(ListView_GetItemState(ListWindow, index, LVIS_SELECTED) & LVIS_SELECTED))
            return E_FAIL;
        break;
    }
    case NM_CLICK: {
        // The row is looked up from the point of the tap; a tap beside the rows gives -1 and is
        // turned down below.
        LVHITTESTINFO hit{};
        hit.pt = reinterpret_cast<const NMITEMACTIVATE*>(notification)->ptAction;
        index = ListView_HitTest(notification->hwndFrom, &hit);
        break;
    }
    default:
        return E_FAIL;
    }
    if (index < 0)
        return E_FAIL;
    return OnItemActivated(index);
}

void OwnerDrawListView::SelectItem(int index)
{
    constexpr UINT SelectedAndFocused = LVIS_SELECTED | LVIS_FOCUSED;
    ListView_SetItemState(ListWindow, index, SelectedAndFocused, SelectedAndFocused);
    ListView_EnsureVisible(ListWindow, index, FALSE);
}

void OwnerDrawListView::SelectItemByLabel(LPCWSTR text)
{
    if (!text || !*text)
        return;
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = text;
    SelectItem(ListView_FindItem(ListWindow, -1, &find));
}

int OwnerDrawListView::GetSelectedIndex() const
{
    // The search starts before the first row, and -1 comes back when no row is selected, which
    // EnableForSelection relies on.
    return ListView_GetNextItem(ListWindow, -1, LVNI_SELECTED);
}

LPARAM OwnerDrawListView::GetItemData(int index) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // The 0 for a failed lookup looks the same as a stored 0, so only nonzero data can be told
    // apart from a failure.
    if (!ListView_GetItem(ListWindow, &item))
        return 0;
    return item.lParam;
}

void OwnerDrawListView::EnableForSelection(HMENU menu, std::initializer_list<UINT> commandIds) const
{
    const UINT state = GetSelectedIndex() < 0 ? MF_GRAYED : MF_ENABLED;
    for (const UINT id : commandIds)
        EnableMenuItem(menu, id, MF_BYCOMMAND | state);
}

HRESULT OwnerDrawListView::SetEmptyText(LPCWSTR text)
{
    // The former text is replaced even when the copy fails; EmptyText is then null and
    // DrawEmptyList leaves the background to the control.
    EmptyText = CopyText(text);
    if (!EmptyText)
        return E_OUTOFMEMORY;
    return S_OK;
}
