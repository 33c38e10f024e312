/*
 * Turns a statistics table into sorted, owner-drawn rows. Fill gives each row the address of its
 * table entry as item data and no text; sorting, RowEntry and DrawItem read label and count
 * through that address, so the entries must stay in place while the list shows them. The marks
 * depend on a row's position alone, so they are right after the sort and not before it.
 */
#include "statistics/StatisticsDetailList.h"

#include "app/AppGlobals.h"
#include "resources/resource.h"
#include "statistics/StatisticsText.h"

namespace {

// Redrawing switched off while the rows are filled in, and on again however
// the filling ends.
class RedrawPaused {
public:
    explicit RedrawPaused(HWND list) : list_(list) { SendMessageW(list_, WM_SETREDRAW, FALSE, 0); }
    ~RedrawPaused() { SendMessageW(list_, WM_SETREDRAW, TRUE, 0); }
    RedrawPaused(const RedrawPaused&) = delete;
    RedrawPaused& operator=(const RedrawPaused&) = delete;

private:
    HWND list_;
};

const StatisticsEntry* EntryOf(LPARAM data)
{
    return reinterpret_cast<const StatisticsEntry*>(data);
}

LPCWSTR LabelOf(const StatisticsEntry* entry)
{
    return entry->label ? entry->label.get() : u"";
}

}  // namespace

StatisticsDetailList::StatisticsDetailList(bool showIcons) : showIcons_(showIcons)
{
    // Only the contacts' list carries icons; the others need no icon column.
    NoImageList = !showIcons;
    SmallIcons = true;
}

StatisticsDetailList::~StatisticsDetailList() = default;

HRESULT StatisticsDetailList::OnItemActivated(int)
{
    return S_FALSE;
}

HRESULT StatisticsDetailList::Fill(const std::vector<StatisticsEntry>* table, DWORD total)
{
    if (!table)
        return E_OUTOFMEMORY;
    if (total == 0)
        return E_FAIL;
    total_ = total;
    {
        // The block ends the pause before SelectItem below, and the early returns end it too.
        const RedrawPaused paused(ListWindow);
        if (!ListView_DeleteAllItems(ListWindow))
            return E_FAIL;
        rowCount_ = 0;
        for (const auto& entry : *table) {
            if (entry.count == 0)
                continue;
            LVITEMW item{};
            item.mask = LVIF_PARAM;
            // Rows are numbered by those inserted, not by table position, so skipped entries leave
            // no gaps: counts 4, 0, 2 become rows 0 and 1.
            item.iItem = rowCount_;
            item.lParam = reinterpret_cast<LPARAM>(&entry);
            if (ListView_InsertItem(ListWindow, &item) < 0)
                return E_FAIL;
            ++rowCount_;
        }
        if (rowCount_ == 0)
            return E_FAIL;
        ListView_SortItems(ListWindow, &StatisticsDetailList::CompareRows, 0);
        if (showIcons_) {
            const HRESULT loaded = LoadIcons();
            if (FAILED(loaded))
                return loaded;
        }
    }
    SelectItem(0);
    return S_OK;
}

int CALLBACK StatisticsDetailList::CompareRows(LPARAM first, LPARAM second, LPARAM)
{
    const StatisticsEntry* a = EntryOf(first);
    const StatisticsEntry* b = EntryOf(second);
    // A negative result puts the first argument higher, so counts 5 and 3 give -1 and the 5 leads.
    if (a->count != b->count)
        return a->count > b->count ? -1 : 1;
    // CompareStringW answers 1, 2 or 3 for less, equal or greater; taking away CSTR_EQUAL, which
    // is 2, gives the -1, 0 or 1 the sort wants. Equal counts are thus listed by name.
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, LabelOf(a), -1, LabelOf(b), -1) - CSTR_EQUAL;
}

HRESULT StatisticsDetailList::LoadIcons()
{
    // Loaded without LR_SHARED, so each icon is this object's own to destroy, and the holders keep
    // it for as long as the rows may draw it.
    mostIcon_.reset(static_cast<HICON>(
        LoadImageW(App.ResourceLibrary, MAKEINTRESOURCEW(IDI_MOST), IMAGE_ICON, IconWidth, IconHeight, 0)));
    fewestIcon_.reset(static_cast<HICON>(
        LoadImageW(App.ResourceLibrary, MAKEINTRESOURCEW(IDI_FEWEST), IMAGE_ICON, IconWidth, IconHeight, 0)));
    if (!mostIcon_ || !fewestIcon_)
        return E_FAIL;
    return S_OK;
}

HICON StatisticsDetailList::RowIcon(int index) const
{
    // One row is both the most and the fewest: it gets neither mark.
    if (!showIcons_ || rowCount_ < 2)
        return nullptr;
    // With three rows, row 0 gets the first mark, row 2 the other and row 1 none.
    if (index == 0)
        return mostIcon_.get();
    if (index == rowCount_ - 1)
        return fewestIcon_.get();
    return nullptr;
}

OwnedText StatisticsDetailList::ValueText(DWORD count, DWORD total)
{
    const float percent = total == 0 ? 0.0f : static_cast<float>(count) / static_cast<float>(total) * 100.0f;
    // Below one percent the whole-number share would read 0, so it is left out: 1 of 200 is 0.5
    // and shows just the count. 3 of 40 is 7.5 and shows 7, the fraction dropped.
    if (percent < 1.0f) {
        if (count == 1)
            return FormatString(IDS_STAT_ONE);
        return FormatString(IDS_STAT_COUNT, static_cast<int>(count));
    }
    const UINT format = count == 1 ? IDS_STAT_ONE_PERCENT : IDS_STAT_COUNT_PERCENT;
    return FormatString(format, static_cast<int>(count), static_cast<int>(percent));
}

const StatisticsEntry* StatisticsDetailList::RowEntry(int index) const
{
    return EntryOf(GetItemData(index));
}

OwnedText StatisticsDetailList::RowValue(int index) const
{
    const StatisticsEntry* entry = RowEntry(index);
    if (!entry)
        return nullptr;
    return ValueText(entry->count, total_);
}

HRESULT StatisticsDetailList::DrawItem(const DRAWITEMSTRUCT* request)
{
    if (!request)
        return E_OUTOFMEMORY;
    const int index = static_cast<int>(request->itemID);
    const StatisticsEntry* entry = RowEntry(index);
    if (!entry)
        return E_OUTOFMEMORY;
    const OwnedText value = RowValue(index);
    return DrawTwoLineItem(request, LabelOf(entry), value.get(), RowIcon(index), false);
}
