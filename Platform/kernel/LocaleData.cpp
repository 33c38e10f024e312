/*
 * Fills one LocaleData from ICU: names, date and time pictures, week rules, measurement system and
 * number symbols. ICU patterns pass through PictureFromIcuPattern, so the stored pictures use the
 * platform's letters. The sections are independent: status is cleared before each, because ICU
 * calls do nothing once it holds a failure. What ICU cannot supply is left empty or at its
 * default, except the locale itself and the year-month picture, which have fallbacks.
 */
#include "kernel/LocaleData.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ulocdata.h>

#include "kernel/IcuPattern.h"

namespace nimbrel::kernel {
namespace {

std::u16string ToU16(const icu::UnicodeString& text)
{
    return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

// ICU's pattern of a date or time style, or an empty text.
icu::UnicodeString StylePattern(const icu::Locale& locale, icu::DateFormat::EStyle dateStyle,
                                icu::DateFormat::EStyle timeStyle)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, locale));
    icu::UnicodeString pattern;
    // The cast gives null both for a failed creation and for a format without a pattern, and the
    // text then stays empty.
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get()))
        simple->toPattern(pattern);
    return pattern;
}

template <std::size_t N>
void CopyNames(std::array<std::u16string, N>& target, const icu::UnicodeString* names, int32_t count, int32_t first)
{
    // Fills every slot, with empty text where ICU has no name. For weekdays first is 1, so target
    // 0 reads names[1], Sunday; names beyond N are ignored.
    for (std::size_t i = 0; i < N; ++i) {
        const int32_t index = first + static_cast<int32_t>(i);
        target[i] = names && index < count ? ToU16(names[index]) : std::u16string();
    }
}

std::u16string Symbol(const icu::DecimalFormatSymbols& symbols, icu::DecimalFormatSymbols::ENumberFormatSymbol which)
{
    return ToU16(symbols.getConstSymbol(which));
}

}  // namespace

std::unique_ptr<LocaleData> LoadLocaleData(const std::string& tag, LCID lcid)
{
    auto data = std::make_unique<LocaleData>();
    data->tag = tag;
    data->lcid = lcid;
    UErrorCode status = U_ZERO_ERROR;
    data->locale = icu::Locale::forLanguageTag(tag, status);
    // An unusable tag falls back to US data, while tag and lcid keep the values asked for.
    if (U_FAILURE(status))
        data->locale = icu::Locale::getUS();
    const icu::Locale& locale = data->locale;

    status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale, status);
    using Symbols = icu::DateFormatSymbols;
    int32_t count = 0;
    // ICU counts weekdays from 1 (Sunday), months from 0.
    const icu::UnicodeString* names = symbols.getWeekdays(count, Symbols::FORMAT, Symbols::WIDE);
    CopyNames(data->dayNames, names, count, 1);
    names = symbols.getWeekdays(count, Symbols::FORMAT, Symbols::ABBREVIATED);
    CopyNames(data->dayAbbreviations, names, count, 1);
    names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::WIDE);
    CopyNames(data->standaloneDayNames, names, count, 1);
    names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    CopyNames(data->standaloneDayAbbreviations, names, count, 1);
    names = symbols.getMonths(count, Symbols::FORMAT, Symbols::WIDE);
    CopyNames(data->monthNames, names, count, 0);
    names = symbols.getMonths(count, Symbols::FORMAT, Symbols::ABBREVIATED);
    CopyNames(data->monthAbbreviations, names, count, 0);
    names = symbols.getMonths(count, Symbols::STANDALONE, Symbols::WIDE);
    CopyNames(data->standaloneMonthNames, names, count, 0);
    names = symbols.getMonths(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    CopyNames(data->standaloneMonthAbbreviations, names, count, 0);
    names = symbols.getAmPmStrings(count);
    // Both markers are needed, so a shorter list leaves both empty.
    if (names && count >= 2) {
        data->am = ToU16(names[0]);
        data->pm = ToU16(names[1]);
    }
    names = symbols.getEras(count);
    // Index 1 is the current era in the Gregorian calendar; index 0 is the one before it.
    if (names && count >= 2)
        data->era = ToU16(names[1]);

    // The platform's short date writes the whole year, where ICU's short
    // style often has two digits; its long date is ICU's full style.
    data->shortDate = PictureFromIcuPattern(ToU16(StylePattern(locale, icu::DateFormat::kShort, icu::DateFormat::kNone)));
    data->longDate = PictureFromIcuPattern(ToU16(StylePattern(locale, icu::DateFormat::kFull, icu::DateFormat::kNone)));
    data->time = PictureFromIcuPattern(ToU16(StylePattern(locale, icu::DateFormat::kNone, icu::DateFormat::kMedium)));
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_SUCCESS(status)) {
        // The skeleton only names the wanted fields, year and full month name; ICU picks the order
        // and the words between them for the locale.
        const icu::UnicodeString pattern = generator->getBestPattern(u"yMMMM", status);
        if (U_SUCCESS(status))
            data->yearMonth = PictureFromIcuPattern(ToU16(pattern));
    }
    // Covers a missing generator, a failed pattern and a picture that came out empty.
    if (data->yearMonth.empty())
        data->yearMonth = u"MMMM yyyy";

    status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    if (U_SUCCESS(status)) {
        const int icuFirst = calendar->getFirstDayOfWeek(status);  // 1 = Sunday
        // Turns ICU's Sunday = 1 into Monday = 0: Sunday gives (1 + 5) % 7 = 6, Monday (2 + 5) % 7
        // = 0.
        data->firstDayOfWeek = (icuFirst + 5) % 7;
        const int minimalDays = calendar->getMinimalDaysInFirstWeek();
        // ICU says how many days of the new year week 1 must have: 7 means a full week (1), 4 to 6
        // the four-day rule (2), and fewer the week holding 1 January (0).
        data->firstWeekOfYear = minimalDays >= 7 ? 1 : (minimalDays >= 4 ? 2 : 0);
    }

    status = U_ZERO_ERROR;
    // Only the US system counts as not metric; ICU's separate UK system is reported as metric.
    data->metric = ulocdata_getMeasurementSystem(locale.getName(), &status) != UMS_US;

    status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols numbers(locale, status);
    using Numbers = icu::DecimalFormatSymbols;
    data->decimal = Symbol(numbers, Numbers::kDecimalSeparatorSymbol);
    data->thousands = Symbol(numbers, Numbers::kGroupingSeparatorSymbol);
    data->negativeSign = Symbol(numbers, Numbers::kMinusSignSymbol);
    data->currency = Symbol(numbers, Numbers::kCurrencySymbol);
    data->internationalCurrency = Symbol(numbers, Numbers::kIntlCurrencySymbol);
    // Some locales group digits with a non-breaking or narrow non-breaking space; both become
    // plain spaces, as in the pictures.
    for (auto& c : data->thousands)
        c = (c == u'\u00A0' || c == u'\u202F') ? u' ' : c;
    return data;
}

}  // namespace nimbrel::kernel
