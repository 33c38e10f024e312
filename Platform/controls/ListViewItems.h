// The items of a list view: label, image, the caller's value and the state
// bits, with the platform's rules for them: one focused item at most, one
// selected item at most in a single-selection list, labels kept in order in
// a sorted list, searches and sorting with the caller's comparison.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winnls.h"
#include "winuser.h"
#include "commctrl.h"

namespace nimbrel::controls {

struct ListViewItem {
    std::u16string text;
    int image = 0;
    LPARAM param = 0;
    UINT state = 0;
};

// One item whose state bits changed.
struct StateChange {
    int index;
    UINT oldState;
    UINT newState;
};

enum class SortOrder { None, Ascending, Descending };

class ListViewItems {
public:
    int Count() const { return int(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const ListViewItem& operator[](int index) const { return items_[index]; }
    ListViewItem& At(int index) { return items_[index]; }

    // Inserts the item at `index` (past the end: at the end), or, in a sorted
    // list, after the items whose labels sort before or equal to its label;
    // the state is not set here. Returns the index it got.
    int Insert(ListViewItem item, int index, SortOrder order);
    ListViewItem Remove(int index);
    void Clear() { items_.clear(); }

    // Sets the bits of `mask` to those of `state` on one item, or on every
    // item for -1. Selecting an item of a single-selection list clears the
    // others' selection and focusing an item clears the previous focus;
    // nothing is selected or focused for -1 where only one item may be.
    // The changes made, or nothing when the request is refused.
    std::optional<std::vector<StateChange>> SetState(int index, UINT state, UINT mask, bool singleSelection);

    // LVM_GETNEXTITEM: the first item after `start` (before it for
    // LVNI_ABOVE) that has the state bits the flags ask for; -1 for none.
    int Next(int start, UINT flags) const;
    // LVM_FINDITEM from the item after `start`, wrapping with LVFI_WRAP.
    int Find(int start, const LVFINDINFOW& info) const;
    // A stable sort by the caller's comparison of the items' values.
    void Sort(PFNLVCOMPARE compare, LPARAM parameter);
    int SelectedCount() const;

private:
    std::vector<ListViewItem> items_;
};

// The locale's comparison of two labels without regard to letter case.
int CompareLabels(const std::u16string& a, const std::u16string& b);

}  // namespace nimbrel::controls
