// GetDateFormatW and GetTimeFormatW.
#include "winnls.h"

#include <bit>

#include "kernel/CivilTime.h"
#include "kernel/DateTimePicture.h"
#include "kernel/DeviceLocale.h"
#include "kernel/LocaleData.h"
#include "kernel/TextResult.h"
#include "kernel/Unicode.h"

using namespace nimbrel;
using namespace nimbrel::kernel;

namespace {

constexpr DWORD DateStyles = DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH;
constexpr DWORD DateFlags = DateStyles | DATE_USE_ALT_CALENDAR | DATE_LTRREADING | DATE_RTLREADING |
                            LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
constexpr DWORD TimeFlags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT |
                            LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;

int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// A null buffer is accepted with size 0, the form in which callers ask for the length needed.
bool BadBuffer(LPWSTR buffer, int size)
{
    return size < 0 || (size > 0 && !buffer);
}

}  // namespace

int WINAPI GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR dateText,
                          int size)
{
    const DWORD styles = flags & DateStyles;
    // At most one style may be chosen, so DATE_SHORTDATE | DATE_LONGDATE fails. A caller's own
    // picture excludes the styles and LOCALE_NOUSEROVERRIDE, which concern the locale's pictures,
    // and the two reading directions exclude each other.
    if ((flags & ~DateFlags) || std::popcount(styles) > 1 || (format && styles) ||
        (format && (flags & LOCALE_NOUSEROVERRIDE)) || ((flags & DATE_LTRREADING) && (flags & DATE_RTLREADING)))
        return Fail(ERROR_INVALID_FLAGS);
    if (BadBuffer(dateText, size))
        return Fail(ERROR_INVALID_PARAMETER);
    try {
        const auto data = LocaleForLcid(locale);
        if (!data)
            return Fail(ERROR_INVALID_PARAMETER);
        SYSTEMTIME day{};
        if (date)
            day = *date;
        else
            GetLocalTime(&day);
        // This check must come before formatting: FormatDatePicture uses wMonth - 1 as an index
        // into the month names, so a month of 0 or 13 would read outside them.
        if (!IsValidDate(day))
            return Fail(ERROR_INVALID_PARAMETER);
        // The short date is the default, with or without DATE_SHORTDATE. The view points into data
        // or the caller's format, so data must stay alive until the text is built.
        std::u16string_view picture = data->shortDate;
        if (format)
            picture = std::u16string_view(format, Length(format));
        else if (flags & DATE_LONGDATE)
            picture = data->longDate;
        else if (flags & DATE_YEARMONTH)
            picture = data->yearMonth;
        return ReturnText(FormatDatePicture(*data, day, picture), dateText, size);
    } catch (const std::exception&) {
        // Exceptions such as a failed allocation must not reach callers of this C-style function,
        // so they end as an error code.
        return Fail(ERROR_GEN_FAILURE);
    }
}

int WINAPI GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR timeText,
                          int size)
{
    if ((flags & ~TimeFlags) || (format && (flags & LOCALE_NOUSEROVERRIDE)))
        return Fail(ERROR_INVALID_FLAGS);
    if (BadBuffer(timeText, size))
        return Fail(ERROR_INVALID_PARAMETER);
    try {
        const auto data = LocaleForLcid(locale);
        if (!data)
            return Fail(ERROR_INVALID_PARAMETER);
        // A null time means the current local time, which is checked like one passed in.
        SYSTEMTIME moment{};
        if (time)
            moment = *time;
        else
            GetLocalTime(&moment);
        if (!IsValidTimeOfDay(moment))
            return Fail(ERROR_INVALID_PARAMETER);
        const std::u16string_view picture = format ? std::u16string_view(format, Length(format)) : data->time;
        // The flags go along because they remove fields from the caller's picture as well as from
        // the locale's.
        return ReturnText(FormatTimePicture(*data, moment, picture, flags), timeText, size);
    } catch (const std::exception&) {
        return Fail(ERROR_GEN_FAILURE);
    }
}
