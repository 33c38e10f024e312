/*
 * Counts a folder's texts into three tables of labels and counts, then copies out the top row of
 * each. LoadLabels fills the weekday and hour rows and opens the store; Compute zeroes the counts,
 * walks the folder through CountMessageCallback into CountMessage, and ends in FindTops. Weekday
 * and hour rows have fixed places, so a record's day and hour index them directly, while contact
 * rows are found by name and added as they turn up. A counted text raises one row in each table
 * and the total, so each table adds up to the total.
 */
#include "statistics/MessageStatistics.h"

#include <new>

#include "app/LocalTimeText.h"
#include "app/framework/WaitCursor.h"
#include "strsafe.h"

namespace {

// The weekday names in table order, Sunday first; the locale numbers its
// names from Monday.
constexpr LCTYPE DayNameTypes[MessageStatistics::DayCountOfWeek] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1,
    LOCALE_SDAYNAME2, LOCALE_SDAYNAME3, LOCALE_SDAYNAME4, LOCALE_SDAYNAME5, LOCALE_SDAYNAME6};

// The date of the moment at the time of day; invalid when its date cannot be
// read.
DateTime AtTimeOfDay(const DateTime& moment, int hour, int minute, int second)
{
    SYSTEMTIME date{};
    if (!moment.GetAsSystemTime(date))
        return DateTime(-1, -1, -1, hour, minute, second);
    return DateTime(date.wYear, date.wMonth, date.wDay, hour, minute, second);
}

DateTime LocalNow()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return DateTime(now);
}

bool SameName(LPCWSTR label, LPCWSTR name)
{
    return label && CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, label, -1, name, -1) == CSTR_EQUAL;
}

// The row with the largest count, the earlier one on a tie; none when every
// count is 0.
const StatisticsEntry* TopOf(const std::vector<StatisticsEntry>& table)
{
    const StatisticsEntry* top = nullptr;
    DWORD best = 0;
    for (const auto& entry : table) {
        // The strict comparison keeps the earlier row on a tie: counts 3, 5, 5 give the second
        // row. Starting from 0 also passes over rows without texts.
        if (entry.count > best) {
            top = &entry;
            best = entry.count;
        }
    }
    return top;
}

HRESULT TakeTop(const std::vector<StatisticsEntry>& table, OwnedText& label, DWORD& count)
{
    const StatisticsEntry* top = TopOf(table);
    if (!top)
        return S_OK;
    label = CopyText(top->label.get());
    if (!label)
        return E_OUTOFMEMORY;
    count = top->count;
    return S_OK;
}

// Appends a row; false when memory runs out.
bool Append(std::vector<StatisticsEntry>& table, OwnedText label, DWORD count)
{
    try {
        table.push_back(StatisticsEntry{std::move(label), count});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

MessageStatistics::MessageStatistics(const Settings& settings) : store_(settings)
{
    const DateTime now = LocalNow();
    // Six days back plus today makes seven: on the 10th the range runs from the 4th at 00:00:00 to
    // the 10th at 23:59:59.
    from_ = AtTimeOfDay(now + DateTimeSpan(-6, 0, 0, 0), 0, 0, 0);
    to_ = AtTimeOfDay(now, 23, 59, 59);
}

MessageStatistics::~MessageStatistics()
{
    store_.Close();
}

// Call it once: the rows are appended, so a second run would leave 14 weekdays and Compute would
// refuse to count.
HRESULT MessageStatistics::LoadLabels()
{
    const WaitCursor waiting;
    HRESULT result = LoadDayLabels();
    if (FAILED(result))
        return result;
    result = LoadHourLabels();
    if (FAILED(result))
        return result;
    return store_.Open();
}

HRESULT MessageStatistics::LoadDayLabels()
{
    for (const LCTYPE type : DayNameTypes) {
        const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0);
        if (length <= 0)
            return E_FAIL;
        OwnedText name(new (std::nothrow) WCHAR[static_cast<std::size_t>(length)]());
        if (!name)
            return E_OUTOFMEMORY;
        if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, name.get(), length) == 0)
            return E_FAIL;
        if (!Append(days_, std::move(name), 0))
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT MessageStatistics::LoadHourLabels()
{
    // The hours of today: any real date formats the same time of day.
    SYSTEMTIME time{};
    GetLocalTime(&time);
    time.wMinute = 0;
    time.wSecond = 0;
    time.wMilliseconds = 0;
    for (std::size_t hour = 0; hour < HourCountOfDay; ++hour) {
        OwnedText start;
        OwnedText end;
        time.wHour = static_cast<WORD>(hour);
        HRESULT result = FormatLocalTime(&time, TIME_NOSECONDS, &start);
        if (FAILED(result))
            return result;
        // The last hour ends at 0, since 24 is no valid hour in a SYSTEMTIME: 23 + 1 wraps to 0.
        time.wHour = static_cast<WORD>((hour + 1) % HourCountOfDay);
        result = FormatLocalTime(&time, TIME_NOSECONDS, &end);
        if (FAILED(result))
            return result;

        // The 2 covers the hyphen and the terminating null: "9:00 AM" and "10:00 AM" need 7 + 8 +
        // 2 = 17 characters.
        const std::size_t capacity = wcslen(start.get()) + wcslen(end.get()) + 2;
        OwnedText label = AllocateText(capacity);
        if (!label)
            return E_OUTOFMEMORY;
        result = StringCchPrintfW(label.get(), capacity, u"%s-%s", start.get(), end.get());
        if (FAILED(result))
            return result;
        if (!Append(hours_, std::move(label), 0))
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

void MessageStatistics::SetRange(const DateTime& start, const DateTime& end)
{
    from_ = AtTimeOfDay(start, 0, 0, 0);
    to_ = AtTimeOfDay(end, 23, 59, 59);
}

HRESULT MessageStatistics::Compute(SmsFolder folder)
{
    const WaitCursor waiting;
    folder_ = folder;
    // Cleared before anything can fail, so a failed run does not leave the previous folder's
    // figures under the new folder_.
    Reset();
    // Every counted text lands in one row of each table: without all of
    // them there is nothing to count into.
    if (days_.size() != DayCountOfWeek || hours_.size() != HourCountOfDay)
        return E_FAIL;
    const HRESULT walked = store_.EnumerateFolder(folder, CountMessageCallback, true, false, this);
    if (FAILED(walked))
        return walked;
    return FindTops();
}

// Weekday and hour rows keep their labels and lose their counts. Contact rows go altogether, which
// ends the life of the entries a detail list points to.
void MessageStatistics::Reset()
{
    topContact_.reset();
    topDay_.reset();
    topHour_.reset();
    total_ = 0;
    topContactCount_ = 0;
    topDayCount_ = 0;
    topHourCount_ = 0;
    for (auto& day : days_)
        day.count = 0;
    for (auto& hour : hours_)
        hour.count = 0;
    contacts_.clear();
}

HRESULT MessageStatistics::CountMessageCallback(const MessageRecord* record, void* context, DWORD* stop)
{
    if (!record || !context || !stop)
        return E_INVALIDARG;
    return static_cast<MessageStatistics*>(context)->CountMessage(*record, stop);
}

HRESULT MessageStatistics::CountMessage(const MessageRecord& record, DWORD* stop)
{
    if (!record.time)
        return E_INVALIDARG;
    const DateTime time(*record.time);
    // The walk goes newest first: everything after a text older than the
    // range is older still.
    if (time < from_)
        *stop = 1;
    // Written as a negated in-range test, so a bound that compares false either way lets no text
    // through. Texts newer than the range are skipped and the walk goes on.
    if (!(time >= from_ && time <= to_))
        return S_OK;

    const LPCWSTR name = record.folder == SmsFolder::Sent ? record.recipientName : record.senderName;
    if (!name || !*name)
        return E_FAIL;
    // SYSTEMTIME numbers its weekdays from 0 for Sunday, the order of days_, so both values can
    // index the tables once they are checked.
    const WORD day = record.time->wDayOfWeek;
    const WORD hour = record.time->wHour;
    if (day >= DayCountOfWeek || hour >= HourCountOfDay)
        return E_FAIL;
    // The step that can run out of memory comes first: if it fails, no weekday, hour or total has
    // been raised and the tables still agree.
    const HRESULT counted = CountContact(name);
    if (FAILED(counted))
        return counted;
    ++days_[day].count;
    ++hours_[hour].count;
    ++total_;
    return S_OK;
}

// Searches the rows in order, ignoring case, and keeps the first spelling it met as the label:
// "Anna" and then "ANNA" give one row with a count of 2.
HRESULT MessageStatistics::CountContact(LPCWSTR name)
{
    for (auto& contact : contacts_) {
        if (SameName(contact.label.get(), name)) {
            ++contact.count;
            return S_OK;
        }
    }
    OwnedText label = CopyText(name);
    if (!label || !Append(contacts_, std::move(label), 1))
        return E_OUTOFMEMORY;
    return S_OK;
}

HRESULT MessageStatistics::FindTops()
{
    HRESULT result = TakeTop(contacts_, topContact_, topContactCount_);
    if (FAILED(result))
        return result;
    result = TakeTop(days_, topDay_, topDayCount_);
    if (FAILED(result))
        return result;
    return TakeTop(hours_, topHour_, topHourCount_);
}

LONG MessageStatistics::DayCount() const
{
    const DateTimeSpan span = to_ - from_;
    if (!span.IsValid())
        return 0;
    // The range stops one second short of a full last day, so the whole days of the span are one
    // too few: the 4th to the 10th gives 6, plus 1 is 7.
    return span.TotalDays() + 1;
}

DWORD MessageStatistics::AveragePerDay() const
{
    const LONG days = DayCount();
    // Guards the division against 0 and keeps a negative count from becoming a huge unsigned
    // divisor. 20 texts in 7 days give 2.
    if (days <= 0)
        return 0;
    return total_ / static_cast<DWORD>(days);
}

const std::vector<StatisticsEntry>* MessageStatistics::Table(DWORD mode) const
{
    switch (static_cast<DetailMode>(mode)) {
    case DetailMode::Contacts:
        return &contacts_;
    case DetailMode::Weekdays:
        return &days_;
    case DetailMode::Hours:
        return &hours_;
    }
    return nullptr;
}
