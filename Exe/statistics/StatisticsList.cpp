/*
 * Shows the statistics as seven two-line rows and carries out the action behind a row. Rows hold
 * no figures: DrawItem asks RowText, which reads statistics_ at that moment. ApplyPreset and
 * ChooseRange both set a range and then call Refill, which recounts and rebuilds the rows; a new
 * range without Refill would be drawn beside the old counts. The detail dialog reads the same
 * statistics by reference and runs modally.
 */
#include "statistics/StatisticsList.h"

#include "app/ResourceString.h"
#include "app/UtilityLibrary.h"
#include "app/framework/ModalDialog.h"
#include "resources/resource.h"
#include "statistics/DateRangeDialog.h"
#include "statistics/StatisticsDetailDialog.h"
#include "statistics/StatisticsText.h"

namespace {

// The title of each row, in row order; also the row's item data.
constexpr UINT RowTitles[StatisticsList::RowCount] = {IDS_STAT_RANGE, IDS_STAT_TOTAL, IDS_STAT_AVERAGE,
    IDS_STAT_TOP_DAY, IDS_STAT_TOP_HOUR, IDS_STAT_TOP_CONTACT, IDS_STAT_FEEDBACK};

// The last of the "last 180 days" is today.
constexpr LONG LastDaysBeforeToday = 179;

// Redrawing switched off while the rows are rebuilt, and on again however the
// rebuilding ends.
class RedrawPaused {
public:
    explicit RedrawPaused(HWND list) : list_(list) { SendMessageW(list_, WM_SETREDRAW, FALSE, 0); }
    ~RedrawPaused() { SendMessageW(list_, WM_SETREDRAW, TRUE, 0); }
    RedrawPaused(const RedrawPaused&) = delete;
    RedrawPaused& operator=(const RedrawPaused&) = delete;

private:
    HWND list_;
};

OwnedText NumberText(DWORD number)
{
    // An int takes at most 11 characters, as in -2147483648, and the terminating null.
    WCHAR text[16] = {};
    wsprintfW(text, u"%d", static_cast<int>(number));
    return CopyText(text);
}

OwnedText TopText(LPCWSTR label, DWORD count)
{
    if (!label)
        return CopyText(ResourceString(IDS_STAT_NONE));
    return FormatString(IDS_STAT_TOP_VALUE, label, static_cast<int>(count));
}

}  // namespace

StatisticsList::StatisticsList(const Settings& settings) : statistics_(settings)
{
    // The summary rows have no icons.
    NoImageList = true;
}

StatisticsList::~StatisticsList() = default;

HWND StatisticsList::Dialog() const
{
    return GetParent(ListWindow);
}

HRESULT StatisticsList::Refill(SmsFolder folder)
{
    HRESULT result = S_OK;
    {
        // The block ends the pause before SelectItem, whether or not the count worked.
        const RedrawPaused paused(ListWindow);
        result = statistics_.Compute(folder);
        if (SUCCEEDED(result))
            result = AddRows();
    }
    SelectItem(0);
    return result;
}

HRESULT StatisticsList::AddRows()
{
    if (!ListView_DeleteAllItems(ListWindow))
        return E_FAIL;
    for (int row = 0; row < RowCount; ++row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        item.lParam = static_cast<LPARAM>(RowTitles[row]);
        if (ListView_InsertItem(ListWindow, &item) < 0)
            return E_FAIL;
    }
    return S_OK;
}

std::optional<StatisticsList::RowTexts> StatisticsList::RowText(int row) const
{
    // Checked first because row indexes RowTitles right below.
    if (row < 0 || row >= RowCount)
        return std::nullopt;
    RowTexts texts;
    texts.title = ResourceString(RowTitles[row]);
    switch (row) {
    case RangeRow:
        texts.value = RangeText();
        // Without a range text the whole row is given up, and DrawItem answers S_FALSE.
        if (!texts.value)
            return std::nullopt;
        break;
    case TotalRow:
        // Replaces the general title with one that fits the folder last counted.
        texts.title = ResourceString(
            statistics_.Folder() == SmsFolder::Sent ? IDS_STAT_TOTAL_SENT : IDS_STAT_TOTAL_RECEIVED);
        texts.value = NumberText(statistics_.Total());
        break;
    case AverageRow:
        texts.value = AverageText();
        break;
    case TopDayRow:
        texts.value = TopText(statistics_.TopDay(), statistics_.TopDayCount());
        break;
    case TopHourRow:
        texts.value = TopText(statistics_.TopHour(), statistics_.TopHourCount());
        break;
    case TopContactRow:
        texts.value = TopText(statistics_.TopContact(), statistics_.TopContactCount());
        break;
    case FeedbackRow:
        texts.value = CopyText(ResourceString(IDS_STAT_FEEDBACK_VALUE));
        break;
    default:
        break;
    }
    return texts;
}

OwnedText StatisticsList::RangeText() const
{
    const LONG days = statistics_.DayCount();
    if (days <= 0)
        return nullptr;
    OwnedText start = DateText(statistics_.From());
    // A range of one day shows the bare date; a null start leaves here as well, which makes the
    // result null.
    if (days == 1 || !start)
        return start;
    OwnedText end = DateText(statistics_.To());
    if (!end)
        return nullptr;
    return FormatString(IDS_STAT_RANGE_VALUE, start.get(), end.get(), static_cast<int>(days));
}

OwnedText StatisticsList::AverageText() const
{
    // Tested before the average, which is 0 both for no texts and for few: 3 texts in 7 days must
    // read as less than one, not as none.
    if (statistics_.Total() == 0)
        return CopyText(ResourceString(IDS_STAT_NONE));
    const DWORD average = statistics_.AveragePerDay();
    if (average == 0)
        return CopyText(ResourceString(IDS_STAT_LESS_THAN_ONE));
    // The fraction is already dropped, so 10 texts in 7 days land here and take the text for one.
    if (average == 1)
        return CopyText(ResourceString(IDS_STAT_ONE));
    return FormatString(IDS_STAT_COUNT, static_cast<int>(average));
}

HRESULT StatisticsList::DrawItem(const DRAWITEMSTRUCT* request)
{
    if (!request)
        return E_OUTOFMEMORY;
    const auto texts = RowText(static_cast<int>(request->itemID));
    if (!texts)
        return S_FALSE;
    return DrawTwoLineItem(request, texts->title, texts->value.get(), nullptr, false);
}

HRESULT StatisticsList::OnItemActivated(int index)
{
    return Activate(index);
}

HRESULT StatisticsList::Activate(int row)
{
    switch (row) {
    case RangeRow:
        return ChooseRange();
    case TopDayRow:
        return ShowDetail(DetailMode::Weekdays);
    case TopHourRow:
        return ShowDetail(DetailMode::Hours);
    case TopContactRow:
        return ShowDetail(DetailMode::Contacts);
    case FeedbackRow:
        return ComposeSupportMail(ResourceString(IDS_SUPPORT_SUBJECT));
    // The total and average rows have no action.
    default:
        return E_FAIL;
    }
}

HRESULT StatisticsList::ApplyPreset(UINT command)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Its time of day does not matter, since SetRange sets its own: 00:00:00 for a start and
    // 23:59:59 for an end.
    const DateTime today(now);
    const DateTime firstOfMonth(now.wYear, now.wMonth, 1, 0, 0, 0);
    switch (command) {
    case IDM_RANGE_THIS_MONTH:
        statistics_.SetRange(firstOfMonth, today);
        break;
    case IDM_RANGE_THIS_YEAR:
        statistics_.SetRange(DateTime(now.wYear, 1, 1, 0, 0, 0), today);
        break;
    case IDM_RANGE_LAST_MONTH: {
        // The day before the first is the last day of the previous month, whatever its length and
        // across a new year: 1 January gives 31 December, and the start then takes both month and
        // year from that date.
        const DateTime lastOfPrevious = firstOfMonth + DateTimeSpan(-1, 0, 0, 0);
        SYSTEMTIME previous{};
        lastOfPrevious.GetAsSystemTime(previous);
        statistics_.SetRange(DateTime(previous.wYear, previous.wMonth, 1, 0, 0, 0), lastOfPrevious);
        break;
    }
    case IDM_RANGE_LAST_180_DAYS:
        statistics_.SetRange(today + DateTimeSpan(-LastDaysBeforeToday, 0, 0, 0), today);
        break;
    default:
        return E_INVALIDARG;
    }
    return Refill(statistics_.Folder());
}

HRESULT StatisticsList::ChooseRange()
{
    DateRangeDialog dialog(statistics_.From(), statistics_.To());
    // Any other ending leaves range and counts untouched, with no recount.
    if (RunModalDialog(Dialog(), IDD_DATE_RANGE, dialog) != IDOK)
        return S_FALSE;
    statistics_.SetRange(dialog.Start(), dialog.End());
    return Refill(statistics_.Folder());
}

HRESULT StatisticsList::ShowDetail(DetailMode mode)
{
    StatisticsDetailDialog dialog(statistics_, mode);
    // The flag outlasts the dialog's window, so it can be read after the run; it is false when the
    // table could not be filled.
    if (RunModalDialog(Dialog(), IDD_STATISTICS_DETAIL, dialog) < 0 || !dialog.Shown())
        return E_FAIL;
    return S_OK;
}
