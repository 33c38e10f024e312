/*
 * Keeps the rows, the selected row and the first row shown, and draws them from there. The
 * chooser's own messages change this state and then ask for a repaint; KeepInView corrects the
 * scroll position whenever the rows, the selection, the name font or the window size change.
 * Painting reads the state without changing it. Scrolling and drawing both measure with RowHeight,
 * so they agree on where a row lies.
 */
#include "pim/ChooserList.h"

#include <algorithm>

#include "controls/ControlPaint.h"

namespace nimbrel::pim {
namespace {

using controls::Blend;
using controls::FillSolid;
using controls::Scale;

// Measures on a DC of its own, so it also works outside painting. The previous font goes back in
// before the release; without a DC, a scaled 16 stands in.
int FontHeight(HWND hwnd, HFONT font)
{
    HDC dc = GetDC(hwnd);
    if (!dc)
        return Scale(16);
    const HGDIOBJ previous = SelectObject(dc, font);
    const int height = controls::LineHeight(dc);
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    return height;
}

void DrawLine(HDC dc, const std::u16string& text, RECT box, UINT format)
{
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
        format | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

bool RegisterChooserList()
{
    WNDCLASSW existing{};
    // RegisterClassW would fail for a name already registered, so an existing class counts as
    // success and the function can be called again.
    if (GetClassInfoW(nullptr, kChooserListClass, &existing))
        return true;
    WNDCLASSW windowClass{};
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = controls::ControlProc<ChooserList>;
    windowClass.cbWndExtra = sizeof(void*);
    windowClass.lpszClassName = kChooserListClass;
    return RegisterClassW(&windowClass) != 0;
}

LRESULT ChooserList::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kSetRowsMessage:
        rows_ = lParam ? *reinterpret_cast<const std::vector<ChooserRow>*>(lParam) : std::vector<ChooserRow>{};
        // The rows are replaced first because Select checks its index against the new count.
        // Starting from the top makes KeepInView scroll only as far as the selected row needs.
        top_ = 0;
        Select(wParam);
        Repaint();
        return TRUE;
    case kSetSelectionMessage:
        Select(wParam);
        Repaint();
        return TRUE;
    case kSetEmptyTextMessage:
        emptyText_ = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
        Repaint();
        return TRUE;
    case kSetNameFontMessage:
        nameFont_ = reinterpret_cast<HFONT>(wParam);
        // Another name font changes the row height and so how many rows fit.
        KeepInView();
        Repaint();
        return TRUE;
    case WM_SIZE:
        KeepInView();
        return 0;
    default:
        return ControlWindow::OnMessage(message, wParam, lParam);
    }
}

void ChooserList::Select(WPARAM row)
{
    // (WPARAM)-1 becomes -1 in the cast; it and an index past the end both leave nothing selected.
    const int index = static_cast<int>(row);
    selected_ = index >= 0 && index < Count() ? index : -1;
    KeepInView();
}

int ChooserList::RowHeight() const
{
    const int names = FontHeight(Handle(), nameFont_ ? nameFont_ : Font());
    const int numbers = FontHeight(Handle(), Font());
    // Padding above and below the two lines, and one pixel for the separator; PaintRow divides its
    // box by the same sums.
    return names + numbers + 2 * Scale(3) + 1;
}

int ChooserList::VisibleRows() const
{
    RECT client{};
    GetClientRect(Handle(), &client);
    // Counts whole rows only: a client height of 100 with rows of 30 gives 3. The lower bound of 1
    // lets KeepInView hold the selected row at the top even in a window shorter than a row.
    return std::max(1, static_cast<int>(client.bottom - client.top) / std::max(1, RowHeight()));
}

void ChooserList::KeepInView()
{
    const int rows = VisibleRows();
    // With 10 rows, 4 of them fitting, top_ at 0 and row 6 selected, the second test gives 6 - 4 +
    // 1 = 3, so rows 3 to 6 show. A selection of -1 meets neither test and leaves the position
    // alone.
    if (selected_ >= 0 && selected_ < top_)
        top_ = selected_;
    if (selected_ >= top_ + rows)
        top_ = selected_ - rows + 1;
    // No empty space below the last row while there are rows above.
    top_ = std::clamp(top_, 0, std::max(0, Count() - rows));
}

void ChooserList::Paint(HDC dc, const RECT& client)
{
    controls::PrepareColors(Handle(), dc, WM_CTLCOLORLISTBOX, client, COLOR_WINDOWTEXT, COLOR_WINDOW);
    if (rows_.empty()) {
        PaintEmpty(dc, client);
        return;
    }
    const int height = RowHeight();
    for (int i = top_; i < Count(); ++i) {
        const RECT box{client.left, client.top + (i - top_) * height, client.right, client.top + (i - top_ + 1) * height};
        if (box.top >= client.bottom)
            break;
        PaintRow(dc, rows_[static_cast<std::size_t>(i)], box, i == selected_);
    }
    PaintScrollMark(dc, client);
}

void ChooserList::PaintRow(HDC dc, const ChooserRow& row, const RECT& box, bool selected)
{
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF quiet = selected ? Blend(GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT), 60)
                                    : GetSysColor(COLOR_GRAYTEXT);
    // The separator is the row's last line; the selection covers it too.
    FillSolid(dc, RECT{box.left, box.bottom - 1, box.right, box.bottom}, Blend(window, GetSysColor(COLOR_BTNSHADOW), 90));
    if (selected)
        FillSolid(dc, box, GetSysColor(COLOR_HIGHLIGHT));

    const int padding = Scale(3);
    const int side = Scale(6);
    const int rightSpace = Scale(8);  // leaves room for the scroll mark
    const HFONT nameFont = nameFont_ ? nameFont_ : Font();
    const int nameHeight = FontHeight(Handle(), nameFont);
    RECT nameBox{box.left + side, box.top + padding, box.right - rightSpace, box.top + padding + nameHeight};
    RECT numberBox{box.left + side, nameBox.bottom, box.right - rightSpace, box.bottom - padding - 1};

    const HGDIOBJ previous = SelectObject(dc, Font());
    if (row.kind) {
        // The number's kind at the right of the number line, as the phone's
        // contact lists show it.
        const std::u16string kind(1, row.kind);
        SetTextColor(dc, quiet);
        DrawLine(dc, kind, numberBox, DT_RIGHT | DT_VCENTER);
        // Narrowed before the number is drawn, so a long number ends in an ellipsis instead of
        // running under the letter.
        numberBox.right -= Scale(14);
    }
    SetTextColor(dc, quiet);
    DrawLine(dc, row.number, numberBox, DT_LEFT | DT_VCENTER);
    SelectObject(dc, nameFont);
    SetTextColor(dc, text);
    DrawLine(dc, row.name, nameBox, DT_LEFT | DT_VCENTER);
    SelectObject(dc, previous);
}

void ChooserList::PaintEmpty(HDC dc, const RECT& client)
{
    RECT box = client;
    InflateRect(&box, -Scale(12), -Scale(12));
    box.top += Scale(24);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, emptyText_.c_str(), static_cast<int>(emptyText_.size()), &box, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

void ChooserList::PaintScrollMark(HDC dc, const RECT& client)
{
    const int rows = VisibleRows();
    if (Count() <= rows)
        return;
    // A thin track with a thumb as long as the share of the rows shown.
    const int width = std::max(2, Scale(3));
    const int margin = Scale(2);
    const RECT track{client.right - width - margin, client.top + margin, client.right - margin, client.bottom - margin};
    const int length = track.bottom - track.top;
    FillSolid(dc, track, Blend(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNSHADOW), 60));
    // With 20 rows, 5 in view and a track of 200, the thumb is 50 long, provided the minimum is
    // not larger. At the end of the list top_ is 15, so the thumb starts 150 * 15 / 15 = 150 down
    // and ends flush with the track.
    const int thumbLength = std::max(Scale(8), length * rows / Count());
    const int thumbTop = track.top + (length - thumbLength) * top_ / std::max(1, Count() - rows);
    FillSolid(dc, RECT{track.left, thumbTop, track.right, thumbTop + thumbLength}, GetSysColor(COLOR_BTNSHADOW));
}

void ChooserList::Describe(controls::ControlDescription& description)
{
    description.kind = "listbox";
    // Lists the rows scrolled out of view too, with a tab before the number.
    for (int i = 0; i < Count(); ++i) {
        const ChooserRow& row = rows_[static_cast<std::size_t>(i)];
        std::u16string text = row.name;
        if (!row.number.empty())
            text += u"\t" + row.number;
        description.items.push_back(controls::ControlItem{std::move(text), i == selected_});
    }
    description.selected = selected_;
    if (rows_.empty())
        description.text = emptyText_;
}

}  // namespace nimbrel::pim
