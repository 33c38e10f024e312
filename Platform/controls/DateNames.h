// The names a date-time picker shows: months, weekdays and the two time
// markers, read from the user's locale.
#pragma once

#include <array>
#include <string>

#include "winnls.h"

namespace nimbrel::controls {

struct DateNames {
    std::array<std::u16string, 12> months;         // January first
    std::array<std::u16string, 12> shortMonths;
    std::array<std::u16string, 7> days;            // Sunday first, as SYSTEMTIME counts
    std::array<std::u16string, 7> shortDays;
    std::u16string am;
    std::u16string pm;

    // From GetLocaleInfoW for the user's locale; a name the locale cannot
    // give stays empty.
    static DateNames FromUserLocale();
};

// A text of the user's locale (GetLocaleInfoW), empty when the locale has
// none: a name, or a date or time picture.
std::u16string UserLocaleText(LCTYPE type);

}  // namespace nimbrel::controls
