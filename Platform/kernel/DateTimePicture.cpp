/*
 * Turns a parsed picture into text, token by token: literal tokens are copied, field tokens are
 * replaced by numbers or by the locale's names. Both formatters get their tokens from
 * ParsePicture, each with its own set of letters. The date formatter looks over the tokens first,
 * since the form of a month name depends on whether a day number occurs anywhere; the time
 * formatter first removes the fields its flags rule out. Neither checks its date or time, so
 * callers must pass valid values.
 */
#include "kernel/DateTimePicture.h"

#include "kernel/CivilTime.h"
#include "kernel/LocaleData.h"
#include "kernel/Picture.h"
#include "winnls.h"

namespace nimbrel::kernel {
namespace {

// Pads with zeros but never cuts: 7 with two digits gives "07", 2024 with two gives "2024". The do
// loop makes 0 come out as "0" rather than as nothing.
std::u16string Number(unsigned value, int minimumDigits)
{
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    while (static_cast<int>(digits.size()) < minimumDigits)
        digits.insert(digits.begin(), u'0');
    return digits;
}

bool HasDayNumber(const std::vector<PictureToken>& tokens)
{
    for (const auto& token : tokens) {
        // "d" and "dd" are day numbers, "ddd" and "dddd" weekday names.
        if (token.letter == u'd' && token.count <= 2)
            return true;
    }
    return false;
}

}  // namespace

std::u16string FormatDatePicture(const LocaleData& locale, const SYSTEMTIME& date, std::u16string_view picture)
{
    const std::vector<PictureToken> tokens = ParsePicture(picture, DateLetters);
    // Month names take their in-date form next to a day number, their
    // standalone form otherwise ("MMMM yyyy").
    const bool inDate = HasDayNumber(tokens);
    const int weekday = WeekdayFromDays(DaysFromCivil(date.wYear, date.wMonth, date.wDay));
    const std::size_t month = date.wMonth - 1u;
    std::u16string text;
    for (const auto& token : tokens) {
        switch (token.letter) {
        case 0:
            text += token.text;
            break;
        case u'd':
            if (token.count <= 2)
                text += Number(date.wDay, token.count);
            else
                text += token.count == 3 ? locale.dayAbbreviations[weekday] : locale.dayNames[weekday];
            break;
        case u'M':
            if (token.count <= 2)
                text += Number(date.wMonth, token.count);
            else if (token.count == 3)
                text += inDate ? locale.monthAbbreviations[month] : locale.standaloneMonthAbbreviations[month];
            else
                text += inDate ? locale.monthNames[month] : locale.standaloneMonthNames[month];
            break;
        case u'y':
            // For the year 2009, "y" gives "9", "yy" gives "09" and anything longer "2009".
            if (token.count == 1)
                text += Number(date.wYear % 100u, 1);
            else if (token.count == 2)
                text += Number(date.wYear % 100u, 2);
            else
                text += Number(date.wYear, 4);
            break;
        case u'g':
            text += locale.era;
            break;
        }
    }
    return text;
}

std::u16string FormatTimePicture(const LocaleData& locale, const SYSTEMTIME& time, std::u16string_view picture,
                                 DWORD flags)
{
    std::vector<PictureToken> tokens = ParsePicture(picture, TimeLetters);
    const bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
    RemoveFields(tokens, [flags, force24](char16_t letter) {
        // TIME_NOMINUTESORSECONDS removes the seconds too, and a forced 24-hour clock drops the
        // marker even without TIME_NOTIMEMARKER.
        if (letter == u's')
            return (flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS)) != 0;
        if (letter == u'm')
            return (flags & TIME_NOMINUTESORSECONDS) != 0;
        if (letter == u't')
            return (flags & TIME_NOTIMEMARKER) != 0 || force24;
        return false;
    });
    const std::u16string& marker = time.wHour < 12 ? locale.am : locale.pm;
    std::u16string text;
    for (const auto& token : tokens) {
        const int digits = token.count >= 2 ? 2 : 1;
        switch (token.letter) {
        case 0:
            text += token.text;
            break;
        case u'h':
            // On the 12-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1. The forced
            // 24-hour clock makes "h" act like "H".
            if (force24)
                text += Number(time.wHour, digits);
            else
                text += Number(time.wHour % 12 == 0 ? 12u : time.wHour % 12u, digits);
            break;
        case u'H':
            text += Number(time.wHour, digits);
            break;
        case u'm':
            text += Number(time.wMinute, digits);
            break;
        case u's':
            text += Number(time.wSecond, digits);
            break;
        case u't':
            // A single "t" takes the marker's first UTF-16 unit; an empty marker adds nothing.
            text += token.count == 1 ? marker.substr(0, marker.empty() ? 0 : 1) : marker;
            break;
        }
    }
    return text;
}

}  // namespace nimbrel::kernel
