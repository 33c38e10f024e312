#include "scheduler/TimeLine.h"

#include "strsafe.h"

#include "app/LocalTimeText.h"
#include "app/ResourceString.h"
#include "resources/resource.h"
#include "scheduler/LocalClock.h"

namespace {

// Room for the longest format with a date and a time in it.
constexpr std::size_t LineCapacity = 128;

// The weekday names of the line are the English ones whatever the device's
// language, as the standard "%A" conversion gives them; indexed by the
// SYSTEMTIME weekday (0 is Sunday).
constexpr LPCWSTR WeekdayNames[] = {
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

HRESULT FormatLine(UINT formatId, LPCWSTR first, LPCWSTR second, OwnedText& line)
{
    const LPCWSTR format = ResourceString(formatId);
    if (!format)
        return E_FAIL;
    WCHAR text[LineCapacity] = {};
    // A line too long for the buffer is cut, which the list shortens with an
    // ellipsis anyway.
    const HRESULT printed = second ? StringCchPrintfW(text, LineCapacity, format, first, second)
                                   : StringCchPrintfW(text, LineCapacity, format, first);
    if (FAILED(printed) && printed != STRSAFE_E_INSUFFICIENT_BUFFER)
        return printed;
    line = CopyText(text);
    return line ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT BuildTimeLine(const DateTime& time, OwnedText& line)
{
    line.reset();
    SYSTEMTIME today{};
    const DateTime now = CurrentLocalTime(&today);
    SYSTEMTIME fields{};
    if (!time.GetAsSystemTime(fields))
        return E_FAIL;

    OwnedText clock;
    if (const HRESULT formatted = FormatLocalTime(&fields, TIME_NOSECONDS, &clock); FAILED(formatted))
        return formatted;

    const LONG days = (time - now).TotalDays();
    if (days == 0)
        return FormatLine(fields.wDay == today.wDay ? IDS_TIME_TODAY : IDS_TIME_TOMORROW, clock.get(), nullptr, line);
    if (days == 1)
        return FormatLine(IDS_TIME_TOMORROW, clock.get(), nullptr, line);
    if (days >= 2 && days <= 7)
        return FormatLine(IDS_TIME_WEEKDAY, WeekdayNames[fields.wDayOfWeek % 7], clock.get(), line);

    OwnedText date;
    if (const HRESULT formatted = FormatLocalDate(&fields, DATE_SHORTDATE, &date); FAILED(formatted))
        return formatted;
    return FormatLine(IDS_TIME_DATE, date.get(), clock.get(), line);
}
