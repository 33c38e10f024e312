// What the locale functions know of one locale, read from ICU once and kept:
// names of days, months and time markers, the date and time pictures, the
// week and the number symbols.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <unicode/locid.h>

#include "windef.h"

namespace nimbrel::kernel {

struct LocaleData {
    std::string tag;  // "de-DE"
    LCID lcid = 0;
    icu::Locale locale;

    // Sunday first. The "format" forms are for use inside a date (some
    // languages inflect them there), the "standalone" forms for names alone.
    std::array<std::u16string, 7> dayNames;
    std::array<std::u16string, 7> dayAbbreviations;
    std::array<std::u16string, 7> standaloneDayNames;
    std::array<std::u16string, 7> standaloneDayAbbreviations;
    // January first.
    std::array<std::u16string, 12> monthNames;
    std::array<std::u16string, 12> monthAbbreviations;
    std::array<std::u16string, 12> standaloneMonthNames;
    std::array<std::u16string, 12> standaloneMonthAbbreviations;
    std::u16string am;
    std::u16string pm;
    std::u16string era;

    // Platform pictures.
    std::u16string shortDate;
    std::u16string longDate;
    std::u16string time;
    std::u16string yearMonth;

    // The platform's numbering: 0 Monday ... 6 Sunday.
    int firstDayOfWeek = 6;
    // 0: the week with 1 January; 1: the first full week; 2: the first week of four days.
    int firstWeekOfYear = 0;
    bool metric = true;

    std::u16string decimal;
    std::u16string thousands;
    // Empty: the platform writes positive numbers without a sign.
    std::u16string positiveSign;
    std::u16string negativeSign;
    std::u16string currency;
    std::u16string internationalCurrency;
};

// Reads a locale (the tag must name one ICU has data for).
std::unique_ptr<LocaleData> LoadLocaleData(const std::string& tag, LCID lcid);

}  // namespace nimbrel::kernel
