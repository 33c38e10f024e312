/*
 * Reads month, weekday and AM/PM names from the user's locale, turning its Monday-first weekdays
 * into the Sunday-first order of SYSTEMTIME.
 */
#include "controls/DateNames.h"

#include "winbase.h"
#include "wingdi.h"
#include "winnls.h"
#include "winuser.h"

namespace nimbrel::controls {

std::u16string UserLocaleText(LCTYPE type)
{
    WCHAR buffer[80] = {};
    // A text that does not fit in 80 characters with its terminating null also fails, so it comes
    // back empty, not cut short.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 80) == 0)
        return {};
    return buffer;
}

DateNames DateNames::FromUserLocale()
{
    DateNames names;
    for (int i = 0; i < 12; ++i) {
        names.months[i] = UserLocaleText(LOCALE_SMONTHNAME1 + i);
        names.shortMonths[i] = UserLocaleText(LOCALE_SABBREVMONTHNAME1 + i);
    }
    // The locale counts weekdays from Monday (LOCALE_SDAYNAME1), SYSTEMTIME
    // from Sunday.
    for (int i = 0; i < 7; ++i) {
        // Sunday (i = 0) gives 6, the locale's last weekday; Monday (i = 1) gives 0.
        const int fromMonday = (i + 6) % 7;
        names.days[i] = UserLocaleText(LOCALE_SDAYNAME1 + fromMonday);
        names.shortDays[i] = UserLocaleText(LOCALE_SABBREVDAYNAME1 + fromMonday);
    }
    names.am = UserLocaleText(LOCALE_S1159);
    names.pm = UserLocaleText(LOCALE_S2359);
    return names;
}

}  // namespace nimbrel::controls
