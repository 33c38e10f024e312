#include "statistics/StatisticsText.h"

#include <cstdarg>

#include "app/DateTime.h"
#include "app/LocalTimeText.h"
#include "app/ResourceString.h"
#include "strsafe.h"

namespace {

// Far more than a row of the screen shows; a longer contact name is cut.
constexpr std::size_t TextCapacity = 512;

}  // namespace

OwnedText FormatString(UINT formatId, ...)
{
    const LPCWSTR format = ResourceString(formatId);
    if (!format)
        return nullptr;
    WCHAR text[TextCapacity] = {};
    va_list arguments;
    va_start(arguments, formatId);
    const HRESULT result = StringCchVPrintfW(text, TextCapacity, format, arguments);
    va_end(arguments);
    // A text that did not fit is still there, cut short and terminated.
    if (FAILED(result) && result != STRSAFE_E_INSUFFICIENT_BUFFER)
        return nullptr;
    return CopyText(text);
}

OwnedText DateText(const DateTime& moment)
{
    SYSTEMTIME date{};
    if (!moment.GetAsSystemTime(date))
        return nullptr;
    OwnedText text;
    if (FAILED(FormatLocalDate(&date, DATE_SHORTDATE, &text)))
        return nullptr;
    return text;
}
