// The list of the detail dialog (list 650): one row per contact, weekday or
// hour that has texts, the largest count first, with its share of the total.
// The contacts' list marks its first row (most texts) and its last row
// (fewest) with an icon.
#pragma once

#include <vector>

#include "app/framework/GdiHolders.h"
#include "app/framework/OwnerDrawListView.h"
#include "statistics/StatisticsEntry.h"
#include "windows.h"

class StatisticsDetailList : public OwnerDrawListView {
public:
    explicit StatisticsDetailList(bool showIcons);
    ~StatisticsDetailList() override;

    // Rows have no action.
    HRESULT OnItemActivated(int index) override;
    HRESULT DrawItem(const DRAWITEMSTRUCT* request) override;

    // Puts a row into the list for every entry of the table with a count,
    // sorted, and selects the first. E_OUTOFMEMORY without a table; E_FAIL
    // for a total of 0, when no entry has a count, and when the list refuses
    // a row. The table must outlive the list.
    HRESULT Fill(const std::vector<StatisticsEntry>* table, DWORD total);

    // The value line of an entry: its count, and its share of the total
    // when that is at least one percent.
    static OwnedText ValueText(DWORD count, DWORD total);

    // What the row at that position shows: its entry (null when there is no
    // such row), its value line and its mark.
    const StatisticsEntry* RowEntry(int index) const;
    OwnedText RowValue(int index) const;
    HICON RowIcon(int index) const;

private:
    static int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM unused);
    HRESULT LoadIcons();

    bool showIcons_;
    int rowCount_ = 0;
    DWORD total_ = 0;
    IconHolder mostIcon_;
    IconHolder fewestIcon_;
};
