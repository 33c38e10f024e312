/*
 * Keeps the rows of a list in one vector, where an item's index is its position, so insertion,
 * removal and sorting all shift the indexes that callers hold. SetState works out the new bits of
 * every item before it stores any and hands back the differences, one record for each changed
 * item. Searches start just after a given index, and sorting sees only the items' param values.
 * Sorted insertion and text search share one label comparison, so both treat letter case alike.
 */
#include "controls/ListViewItems.h"

#include <algorithm>

namespace nimbrel::controls {
namespace {

// LVFI_PARAM decides alone: with it the text is not looked at, even if string flags are set too.
bool Matches(const ListViewItem& item, const LVFINDINFOW& info)
{
    if (info.flags & LVFI_PARAM)
        return item.param == info.lParam;
    // LPSTR_TEXTCALLBACKW is a marker value and not the address of any characters, so it has to be
    // ruled out before the string is built.
    if (!info.psz || info.psz == LPSTR_TEXTCALLBACKW)
        return false;
    const std::u16string wanted(info.psz);
    if (info.flags & LVFI_PARTIAL) {
        if (item.text.size() < wanted.size())
            return false;
        return CompareLabels(item.text.substr(0, wanted.size()), wanted) == 0;
    }
    return CompareLabels(item.text, wanted) == 0;
}

// Flags without any state bit give 0, which every item satisfies in Next, so such a search finds
// the neighbouring item.
UINT StateOfFlags(UINT flags)
{
    UINT state = 0;
    if (flags & LVNI_FOCUSED)
        state |= LVIS_FOCUSED;
    if (flags & LVNI_SELECTED)
        state |= LVIS_SELECTED;
    if (flags & LVNI_CUT)
        state |= LVIS_CUT;
    if (flags & LVNI_DROPHILITED)
        state |= LVIS_DROPHILITED;
    return state;
}

}  // namespace

int CompareLabels(const std::u16string& a, const std::u16string& b)
{
    // CompareStringW gives 1, 2 or 3 for less, equal or greater and 0 on failure. Taking
    // CSTR_EQUAL (2) away turns the first three into -1, 0 and 1; a failure falls back to
    // comparing the code units, where letter case counts.
    const int result = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1);
    if (result == 0)
        return a.compare(b);
    return result - CSTR_EQUAL;
}

int ListViewItems::Insert(ListViewItem item, int index, SortOrder order)
{
    if (order != SortOrder::None) {
        const auto before = [&](const ListViewItem& existing) {
            const int comparison = CompareLabels(existing.text, item.text);
            return order == SortOrder::Ascending ? comparison <= 0 : comparison >= 0;
        };
        // The given index is ignored in a sorted list. Inserting "B" ascending into "a", "b", "c"
        // passes "a" and the equal "b" and stops at "c", so it gets index 2.
        index = 0;
        while (index < Count() && before(items_[index]))
            ++index;
    }
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, std::move(item));
    return index;
}

// The index is not checked here; the caller must have tested it with Valid.
ListViewItem ListViewItems::Remove(int index)
{
    ListViewItem item = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    return item;
}

std::optional<std::vector<StateChange>> ListViewItems::SetState(
    int index, UINT state, UINT mask, bool singleSelection)
{
    const bool all = index == -1;
    // A refusal returns no vector at all, while an accepted request that alters nothing returns an
    // empty one.
    if (!all && !Valid(index))
        return std::nullopt;
    // Only a bit present in both mask and state is being set; a mask bit missing from state is
    // being cleared and leaves the other items alone.
    const bool selecting = (mask & state & LVIS_SELECTED) != 0;
    const bool focusing = (mask & state & LVIS_FOCUSED) != 0;
    if (all && selecting && singleSelection)
        return std::nullopt;
    // Every item cannot hold the one focus: -1 only clears it.
    if (all && focusing)
        mask &= ~UINT(LVIS_FOCUSED);

    std::vector<UINT> next(items_.size());
    for (int i = 0; i < Count(); ++i) {
        UINT bits = items_[i].state;
        if (all || i == index)
            bits = (bits & ~mask) | (state & mask);
        else {
            if (selecting && singleSelection)
                bits &= ~UINT(LVIS_SELECTED);
            if (focusing)
                bits &= ~UINT(LVIS_FOCUSED);
        }
        next[i] = bits;
    }
    // Changes come in index order. With item 0 selected in a single-selection list, selecting item
    // 2 reports item 0 losing the bit, then item 2 gaining it.
    std::vector<StateChange> changes;
    for (int i = 0; i < Count(); ++i) {
        if (next[i] == items_[i].state)
            continue;
        changes.push_back({i, items_[i].state, next[i]});
        items_[i].state = next[i];
    }
    return changes;
}

// A start of -1 means before the first item, so a downward search covers the whole list and an
// LVNI_ABOVE search finds nothing.
int ListViewItems::Next(int start, UINT flags) const
{
    if (start < -1 || start >= Count())
        return -1;
    const UINT wanted = StateOfFlags(flags);
    const bool upwards = (flags & LVNI_ABOVE) != 0;
    if (upwards) {
        for (int i = start - 1; i >= 0; --i) {
            if ((items_[i].state & wanted) == wanted)
                return i;
        }
        return -1;
    }
    for (int i = start + 1; i < Count(); ++i) {
        if ((items_[i].state & wanted) == wanted)
            return i;
    }
    return -1;
}

int ListViewItems::Find(int start, const LVFINDINFOW& info) const
{
    if (!(info.flags & (LVFI_PARAM | LVFI_STRING | LVFI_PARTIAL)))
        return -1;
    start = std::clamp(start, -1, Count() - 1);
    for (int i = start + 1; i < Count(); ++i) {
        if (Matches(items_[i], info))
            return i;
    }
    if (!(info.flags & LVFI_WRAP))
        return -1;
    // The start item itself is tried last: with five items and start 2 the order is 3, 4, 0, 1, 2.
    for (int i = 0; i <= start; ++i) {
        if (Matches(items_[i], info))
            return i;
    }
    return -1;
}

void ListViewItems::Sort(PFNLVCOMPARE compare, LPARAM parameter)
{
    // A merge sort of its own: the caller's comparison need not be a
    // consistent order, and a library sort may then read past the items.
    std::vector<ListViewItem> items = items_;
    std::vector<ListViewItem> merged(items.size());
    // Runs of 1, 2, 4 and so on are merged in pairs. With five items and width 2 the last run is
    // item 4 alone; the limits on middle and right make its partner empty and it is copied over as
    // it is.
    for (std::size_t width = 1; width < items.size(); width *= 2) {
        for (std::size_t left = 0; left < items.size(); left += 2 * width) {
            const std::size_t middle = std::min(left + width, items.size());
            const std::size_t right = std::min(left + 2 * width, items.size());
            std::size_t a = left;
            std::size_t b = middle;
            std::size_t out = left;
            while (a < middle && b < right) {
                // Only a result above 0 takes the right-hand item first, so equal items keep their
                // order.
                if (compare(items[a].param, items[b].param, parameter) > 0)
                    merged[out++] = std::move(items[b++]);
                else
                    merged[out++] = std::move(items[a++]);
            }
            while (a < middle)
                merged[out++] = std::move(items[a++]);
            while (b < right)
                merged[out++] = std::move(items[b++]);
        }
        items.swap(merged);
    }
    // The sort works on a copy, so items_ keeps its old order while the caller's function runs.
    items_ = std::move(items);
}

int ListViewItems::SelectedCount() const
{
    return int(std::count_if(
        items_.begin(), items_.end(), [](const ListViewItem& item) { return (item.state & LVIS_SELECTED) != 0; }));
}

}  // namespace nimbrel::controls
