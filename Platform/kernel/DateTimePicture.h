// Fills the platform's date and time pictures with a date or a time in a
// locale's names.
#pragma once

#include <string>
#include <string_view>

#include "windef.h"

namespace nimbrel::kernel {

struct LocaleData;

// The date fields must form a real date; the weekday is taken from the date,
// not from wDayOfWeek.
std::u16string FormatDatePicture(const LocaleData& locale, const SYSTEMTIME& date, std::u16string_view picture);

// flags are the TIME_ flags of GetTimeFormatW.
std::u16string FormatTimePicture(const LocaleData& locale, const SYSTEMTIME& time, std::u16string_view picture,
                                 DWORD flags);

}  // namespace nimbrel::kernel
