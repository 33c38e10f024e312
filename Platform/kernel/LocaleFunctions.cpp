// The locale identifiers and GetLocaleInfoW.
#include "winnls.h"

#include <cctype>
#include <cstring>
#include <optional>

#include "device/DeviceError.h"
#include "kernel/DeviceLocale.h"
#include "kernel/LocaleData.h"
#include "kernel/LocaleTable.h"
#include "kernel/Picture.h"
#include "kernel/TextResult.h"
#include "kernel/Unicode.h"

using namespace nimbrel;
using namespace nimbrel::kernel;

namespace {

LCID DeviceLcid()
{
    // The callers are plain API functions without a way to report failure, so an exception ends
    // here and a fixed identifier is returned.
    try {
        return LcidOfTag(DeviceLocaleTag());
    } catch (const std::exception&) {
        return 0x0409;
    }
}

std::u16string ToU16(const icu::UnicodeString& text)
{
    return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

std::u16string Decimal(unsigned value)
{
    return FromUtf8(std::to_string(value));
}

// 0: month-day-year, 1: day-month-year, 2: year-month-day, by the first of
// the three fields in the picture.
unsigned DateOrder(const std::u16string& picture)
{
    // The first field that matches decides: "dd.MM.yyyy" gives 1, "yyyy-MM-dd" gives 2.
    for (const auto& token : ParsePicture(picture, DateLetters)) {
        if (token.letter == u'M' && token.count <= 2)
            return 0;
        // Three or more d's are a weekday name, not a day number, and are passed over.
        if (token.letter == u'd' && token.count <= 2)
            return 1;
        if (token.letter == u'y')
            return 2;
    }
    // A picture without any of these fields counts as month first.
    return 0;
}

bool HasField(const std::u16string& picture, std::u16string_view letters, char16_t letter, int minimumCount)
{
    for (const auto& token : ParsePicture(picture, letters)) {
        // The extra test for d keeps weekday names out: "dddd" has four letters but is no
        // two-digit day. A minimum of 2 is how callers ask for a leading zero.
        if (token.letter == letter && token.count >= minimumCount && (letter != u'd' || token.count <= 2))
            return true;
    }
    return false;
}

// 1 when the time marker stands before the hour.
unsigned MarkerFirst(const std::u16string& picture)
{
    // Whichever of marker and hour comes first decides: "tt h:mm" gives 1, "h:mm tt" gives 0, and
    // so does a picture without a marker.
    for (const auto& token : ParsePicture(picture, TimeLetters)) {
        if (token.letter == u't')
            return 1;
        if (token.letter == u'h' || token.letter == u'H')
            return 0;
    }
    return 0;
}

// The number items; nullopt for a type that is not one.
std::optional<unsigned> NumberItem(const LocaleData& data, LCTYPE type)
{
    switch (type) {
    case LOCALE_ILANGUAGE:
        // The language identifier is the low word; the sort order in the bits above is dropped.
        return data.lcid & 0xFFFF;
    case LOCALE_IMEASURE:
        // The platform's coding is the reverse of the flag: 0 is metric, 1 is US.
        return data.metric ? 0 : 1;
    case LOCALE_IDIGITS:
        return 2;
    case LOCALE_ILZERO:
        return 1;
    case LOCALE_IDATE:
        return DateOrder(data.shortDate);
    case LOCALE_ILDATE:
        return DateOrder(data.longDate);
    case LOCALE_ITIME:
        // Case matters here: H is the 24-hour field, h the 12-hour one.
        return HasField(data.time, TimeLetters, u'H', 1) ? 1 : 0;
    case LOCALE_ITIMEMARKPOSN:
        return MarkerFirst(data.time);
    case LOCALE_ICENTURY:
        // A run of three or more y's means a year with its century, so "yy" gives 0 and "yyyy"
        // gives 1.
        return HasField(data.shortDate, DateLetters, u'y', 3) ? 1 : 0;
    case LOCALE_ITLZERO:
        // Either kind of hour may carry the zero: "HH:mm" and "hh:mm tt" give 1, "h:mm tt" gives
        // 0.
        return HasField(data.time, TimeLetters, u'h', 2) || HasField(data.time, TimeLetters, u'H', 2) ? 1 : 0;
    case LOCALE_IDAYLZERO:
        return HasField(data.shortDate, DateLetters, u'd', 2) ? 1 : 0;
    case LOCALE_IMONLZERO:
        return HasField(data.shortDate, DateLetters, u'M', 2) ? 1 : 0;
    case LOCALE_ICALENDARTYPE:
        return 1;  // Gregorian
    case LOCALE_IFIRSTDAYOFWEEK:
        // LocaleData already uses the platform's numbering, so the value needs no conversion.
        return static_cast<unsigned>(data.firstDayOfWeek);
    case LOCALE_IFIRSTWEEKOFYEAR:
        return static_cast<unsigned>(data.firstWeekOfYear);
    default:
        return std::nullopt;
    }
}

std::u16string Hex4(unsigned value)
{
    static constexpr char16_t Digits[] = u"0123456789abcdef";
    std::u16string text(4, u'0');
    // Fills from the right, one hex digit at a time: 0x0407 writes 7, 0, 4, 0 and reads "0407".
    // Leading zeros stay, and bits above the low 16 are dropped.
    for (int i = 3; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = Digits[value & 0xF];
    return text;
}

// The text items; nullopt for a type that is not one.
std::optional<std::u16string> TextItem(const LocaleData& data, LCTYPE type)
{
    // The items start at Monday, the arrays at Sunday, hence the shift: item 1 reads index 1, and
    // item 7 reads 7 % 7 = 0, Sunday.
    if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7)  // Monday first
        return data.standaloneDayNames[(type - LOCALE_SDAYNAME1 + 1) % 7];
    if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7)
        return data.standaloneDayAbbreviations[(type - LOCALE_SABBREVDAYNAME1 + 1) % 7];
    // Months start at January on both sides, so the difference is the index. The thirteenth month
    // lies outside this range and is answered below.
    if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12)
        return data.standaloneMonthNames[type - LOCALE_SMONTHNAME1];
    if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12)
        return data.standaloneMonthAbbreviations[type - LOCALE_SABBREVMONTHNAME1];

    const icu::Locale& locale = data.locale;
    // Names meant for the user are written in the device's language, whichever locale is being
    // described.
    const icu::Locale display = DeviceIcuLocale();
    icu::UnicodeString name;
    switch (type) {
    case LOCALE_SMONTHNAME13:
    case LOCALE_SABBREVMONTHNAME13:
        return std::u16string();  // the Gregorian calendar has twelve months
    // Handled before the number items at the end, because as text this item is four hex digits,
    // not a decimal number.
    case LOCALE_ILANGUAGE:
        return Hex4(data.lcid & 0xFFFF);
    case LOCALE_SLANGUAGE:
        return ToU16(locale.getDisplayName(display, name));
    case LOCALE_SENGLANGUAGE:
        return ToU16(locale.getDisplayLanguage(icu::Locale::getEnglish(), name));
    case LOCALE_SNATIVELANGNAME:
        return ToU16(locale.getDisplayLanguage(locale, name));
    case LOCALE_SABBREVLANGNAME: {
        // The table's abbreviation is used for listed locales; the custom default and unlisted
        // ones get the ISO three-letter code in capitals.
        if (const LocaleEntry* entry = FindLocaleByLcid(data.lcid); entry && data.lcid != LOCALE_CUSTOM_DEFAULT)
            return FromUtf8(entry->abbreviation);
        std::string iso3 = locale.getISO3Language();
        for (auto& c : iso3)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return FromUtf8(iso3);
    }
    case LOCALE_SCOUNTRY:
        return ToU16(locale.getDisplayCountry(display, name));
    case LOCALE_SENGCOUNTRY:
        return ToU16(locale.getDisplayCountry(icu::Locale::getEnglish(), name));
    case LOCALE_SNATIVECTRYNAME:
        return ToU16(locale.getDisplayCountry(locale, name));
    case LOCALE_SABBREVCTRYNAME:
        return FromUtf8(locale.getISO3Country());
    case LOCALE_SISO639LANGNAME:
        return FromUtf8(locale.getLanguage());
    case LOCALE_SISO3166CTRYNAME:
        return FromUtf8(locale.getCountry());
    case LOCALE_SLIST:
        // The list separator differs from the decimal separator.
        return data.decimal == u"," ? u";" : u",";
    case LOCALE_SDECIMAL:
        return data.decimal;
    case LOCALE_STHOUSAND:
        return data.thousands;
    case LOCALE_SGROUPING:
        // Groups of three digits, with the 0 repeating that size to the left.
        return u"3;0";
    case LOCALE_SNATIVEDIGITS:
        return u"0123456789";
    case LOCALE_SCURRENCY:
        return data.currency;
    case LOCALE_SINTLSYMBOL:
        return data.internationalCurrency;
    case LOCALE_SPOSITIVESIGN:
        return data.positiveSign;
    case LOCALE_SNEGATIVESIGN:
        return data.negativeSign;
    case LOCALE_SDATE:
        // Read from the picture rather than stored, so the separator agrees with the short date.
        return FirstSeparator(ParsePicture(data.shortDate, DateLetters), DateLetters, u"/");
    case LOCALE_STIME:
        return FirstSeparator(ParsePicture(data.time, TimeLetters), TimeLetters, u":");
    case LOCALE_SSHORTDATE:
        return data.shortDate;
    case LOCALE_SLONGDATE:
        return data.longDate;
    case LOCALE_STIMEFORMAT:
        return data.time;
    case LOCALE_SYEARMONTH:
        return data.yearMonth;
    case LOCALE_S1159:
        return data.am;
    case LOCALE_S2359:
        return data.pm;
    default:
        break;
    }
    // A number item asked for as text is written in decimal, so LOCALE_IDATE gives "1" for a
    // day-first picture.
    if (const auto number = NumberItem(data, type))
        return Decimal(*number);
    return std::nullopt;
}

}  // namespace

LCID WINAPI GetUserDefaultLCID()
{
    // There is one device locale, so user and system defaults are the same.
    return DeviceLcid();
}

LCID WINAPI GetSystemDefaultLCID()
{
    return DeviceLcid();
}

LANGID WINAPI GetUserDefaultLangID()
{
    return LANGIDFROMLCID(DeviceLcid());
}

LANGID WINAPI GetSystemDefaultLangID()
{
    return LANGIDFROMLCID(DeviceLcid());
}

BOOL WINAPI IsValidLocale(LCID locale, DWORD flags)
{
    // Exactly one of the two flags is accepted; zero or both together give FALSE.
    if (flags != LCID_INSTALLED && flags != LCID_SUPPORTED)
        return FALSE;
    return FindLocaleByLcid(locale) != nullptr ? TRUE : FALSE;
}

int WINAPI GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size)
{
    // No exception may leave through the API; failures of ICU wrappers or allocation become
    // ERROR_GEN_FAILURE.
    try {
        const auto info = LocaleForLcid(locale);
        if (!info) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // The modifier bits are removed first, since the item switches compare whole values.
        const LCTYPE item = type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);
        if (type & LOCALE_RETURN_NUMBER) {
            // Text-only items have no number form and are refused with ERROR_INVALID_FLAGS.
            const auto number = NumberItem(*info, item);
            if (!number) {
                SetLastError(ERROR_INVALID_FLAGS);
                return 0;
            }
            // The number is a DWORD in the first two characters of the buffer.
            constexpr int NumberSize = sizeof(DWORD) / sizeof(WCHAR);
            // A null buffer is allowed only with size 0, which asks for the needed size.
            if (size < 0 || (size > 0 && !data)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            if (size == 0)
                return NumberSize;
            if (size < NumberSize) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return 0;
            }
            const DWORD value = *number;
            // Copied bytewise because a character buffer need not be aligned for a DWORD. No
            // terminator follows, and the result counts characters, not bytes.
            std::memcpy(data, &value, sizeof(value));
            return NumberSize;
        }
        const auto text = TextItem(*info, item);
        if (!text) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        return ReturnText(*text, data, size);
    } catch (const std::exception&) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
}
