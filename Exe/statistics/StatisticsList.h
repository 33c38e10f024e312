// The seven-row summary of the statistics dialog (list 650): the range, the
// total, the average per day, the busiest weekday, the busiest hour, the top
// contact and the feedback row. The list owns the statistics it shows; the
// row texts are made each time a row is drawn.
#pragma once

#include <optional>

#include "app/OwnedText.h"
#include "app/framework/OwnerDrawListView.h"
#include "statistics/MessageStatistics.h"
#include "windows.h"

class StatisticsList : public OwnerDrawListView {
public:
    // Rows, by position; each row's item data is its title's string id.
    static constexpr int RangeRow = 0;
    static constexpr int TotalRow = 1;
    static constexpr int AverageRow = 2;
    static constexpr int TopDayRow = 3;
    static constexpr int TopHourRow = 4;
    static constexpr int TopContactRow = 5;
    static constexpr int FeedbackRow = 6;
    static constexpr int RowCount = 7;

    explicit StatisticsList(const Settings& settings);
    ~StatisticsList() override;

    MessageStatistics& Statistics() { return statistics_; }

    HRESULT OnItemActivated(int index) override;
    HRESULT DrawItem(const DRAWITEMSTRUCT* request) override;

    // Recounts the folder and rebuilds the seven rows; a failed count keeps
    // the rows there were. Row 0 is selected afterwards.
    HRESULT Refill(SmsFolder folder);

    // The title and the value of a row; none for a row that is not drawn
    // (the range row of a range without days) or does not exist.
    struct RowTexts {
        LPCWSTR title = nullptr;
        OwnedText value;
    };
    std::optional<RowTexts> RowText(int row) const;

    // What activating a row does: the range dialog, a detail list or the
    // feedback mail; E_FAIL for a row without an action.
    HRESULT Activate(int row);

    // One of the four predefined ranges (commands 515-518) from today's
    // date, then a recount; E_INVALIDARG for another command.
    HRESULT ApplyPreset(UINT command);
    // Runs the date-range dialog; on OK takes its range and recounts.
    HRESULT ChooseRange();
    // Runs the detail dialog for one table; E_FAIL when it did not show.
    HRESULT ShowDetail(DetailMode mode);

private:
    HWND Dialog() const;
    HRESULT AddRows();
    OwnedText RangeText() const;
    OwnedText AverageText() const;

    MessageStatistics statistics_;
};
