/*
 * Splits a date or time picture into parts and writes a time out through them. The constructor
 * reads the picture once from left to right: a run of one known letter becomes a field whose width
 * is the run's length, and everything else becomes literal text. PartText writes one part from the
 * time and the locale's names, and FormatText joins them all. Weekday names come from wDayOfWeek,
 * not from the date, so the caller must keep that member correct.
 */
#include "controls/DateTimeFormat.h"

#include <algorithm>

namespace nimbrel::controls {
namespace {

struct FieldLetter {
    char16_t letter;
    DateField field;
    int longest;
};

// Case matters: M is the month and m the minute, H counts 24 hours and h counts 12.
constexpr FieldLetter fieldLetters[] = {
    {u'd', DateField::Day, 4},
    {u'M', DateField::Month, 4},
    {u'y', DateField::Year, 4},
    {u'h', DateField::Hour12, 2},
    {u'H', DateField::Hour24, 2},
    {u'm', DateField::Minute, 2},
    {u's', DateField::Second, 2},
    {u't', DateField::AmPm, 2},
};

const FieldLetter* FindLetter(char16_t c)
{
    for (const auto& entry : fieldLetters) {
        if (entry.letter == c)
            return &entry;
    }
    return nullptr;
}

// The loop runs at least once, so 0 gives "0". The digit count is only a minimum: 7 with 2 gives
// "07", 2024 with 1 gives "2024". Expects a value that is not negative.
std::u16string Number(int value, int minimumDigits)
{
    std::u16string text;
    do {
        text.insert(text.begin(), char16_t(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    while (int(text.size()) < minimumDigits)
        text.insert(text.begin(), u'0');
    return text;
}

}  // namespace

DateTimeFormat::DateTimeFormat(std::u16string_view picture)
{
    const auto addLiteral = [this](std::u16string_view text) {
        if (text.empty())
            return;
        // Neighbouring literals are joined, so two literal parts never stand side by side: a comma
        // and a space outside quotes become one part.
        if (!parts_.empty() && parts_.back().field == DateField::Literal) {
            parts_.back().text += text;
            return;
        }
        parts_.push_back({DateField::Literal, 0, std::u16string(text)});
    };

    std::size_t i = 0;
    while (i < picture.size()) {
        const char16_t c = picture[i];
        if (c == u'\'') {
            // A quoted literal; two quotes in a row stand for one quote.
            if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                addLiteral(u"'");
                i += 2;
                continue;
            }
            std::u16string text;
            ++i;
            // A quote that is never closed takes the rest of the picture as literal text.
            while (i < picture.size()) {
                // Must be tested before the closing quote, or the first of two quotes would end
                // the text. 'o''clock' gives o'clock as one literal.
                if (picture[i] == u'\'' && i + 1 < picture.size() && picture[i + 1] == u'\'') {
                    text += u'\'';
                    i += 2;
                    continue;
                }
                if (picture[i] == u'\'') {
                    ++i;
                    break;
                }
                text += picture[i++];
            }
            addLiteral(text);
            continue;
        }
        const FieldLetter* letter = FindLetter(c);
        if (!letter) {
            addLiteral(picture.substr(i, 1));
            ++i;
            continue;
        }
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        FormatPart part;
        part.field = letter->field;
        // Only the width is capped; the whole run is still consumed below, so six y's make one
        // year part of width 4, not two parts.
        part.width = std::min<int>(int(run), letter->longest);
        // Three or four d's name the weekday rather than the day's number.
        if (part.field == DateField::Day && part.width >= 3)
            part.field = DateField::DayName;
        parts_.push_back(part);
        i += run;
    }
}

// An AM/PM marker alone counts as a time, just as a weekday name alone counts as a date in
// HasDate. A picture of literals only has neither.
bool DateTimeFormat::HasTime() const
{
    return std::any_of(parts_.begin(), parts_.end(), [](const FormatPart& part) {
        return part.field == DateField::Hour12 || part.field == DateField::Hour24 || part.field == DateField::Minute ||
            part.field == DateField::Second || part.field == DateField::AmPm;
    });
}

bool DateTimeFormat::HasDate() const
{
    return std::any_of(parts_.begin(), parts_.end(), [](const FormatPart& part) {
        return part.field == DateField::Day || part.field == DateField::DayName || part.field == DateField::Month ||
            part.field == DateField::Year;
    });
}

std::u16string PartText(const FormatPart& part, const SYSTEMTIME& time, const DateNames& names)
{
    switch (part.field) {
    case DateField::Literal:
        return part.text;
    case DateField::Day:
        return Number(time.wDay, part.width);
    case DateField::DayName: {
        // The remainder keeps the index inside the seven names whatever the member holds.
        const int day = time.wDayOfWeek % 7;
        return part.width == 3 ? names.shortDays[day] : names.days[day];
    }
    case DateField::Month: {
        // Turns 1 to 12 into 0 to 11 and keeps month 0 inside the array: it gives 11, not -1.
        const int month = (time.wMonth + 11) % 12;
        if (part.width == 3)
            return names.shortMonths[month];
        if (part.width == 4)
            return names.months[month];
        return Number(time.wMonth, part.width);
    }
    case DateField::Year:
        // For 2005, width 1 shows 5, width 2 shows 05, and wider parts show the whole year.
        if (part.width == 1)
            return Number(time.wYear % 10, 1);
        if (part.width == 2)
            return Number(time.wYear % 100, 2);
        return Number(time.wYear, 1);
    case DateField::Hour12: {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour = time.wHour % 12;
        return Number(hour == 0 ? 12 : hour, part.width);
    }
    case DateField::Hour24:
        return Number(time.wHour, part.width);
    case DateField::Minute:
        return Number(time.wMinute, part.width);
    case DateField::Second:
        return Number(time.wSecond, part.width);
    case DateField::AmPm: {
        const std::u16string& marker = time.wHour < 12 ? names.am : names.pm;
        // One t shows only the marker's first character; an empty marker stays empty.
        return part.width == 1 ? marker.substr(0, 1) : marker;
    }
    }
    return {};
}

// Shows the stored time only; DateTimeEditor::Text also shows digits still being typed.
std::u16string FormatText(const DateTimeFormat& format, const SYSTEMTIME& time, const DateNames& names)
{
    std::u16string text;
    for (const auto& part : format.Parts())
        text += PartText(part, time, names);
    return text;
}

}  // namespace nimbrel::controls
