/*
 * Reads a time zone rule once, from left to right, into a zone object that then answers offset
 * queries by arithmetic alone. Parse fills the fields and the query methods only read them. For a
 * zone with daylight time, a query first finds the local calendar year of the given moment, then
 * places that year's two transitions on the time line. Offsets are stored as seconds east of UTC,
 * the reverse of the rule's sign.
 */
#include "kernel/PosixTimeZone.h"

#include <cctype>

#include "kernel/CivilTime.h"
#include "kernel/Unicode.h"

namespace nimbrel::kernel {
namespace {

// A cursor over the rule text; every reader returns false and leaves the
// cursor anywhere when the text does not continue as it expects.
class RuleReader {
public:
    explicit RuleReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    // The '\0' at the end matches no letter, digit or sign, so the readers below need no bounds
    // checks of their own.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++pos_;
        return true;
    }

    // An abbreviation: three or more letters, or <...> with letters, digits, '+' and '-'.
    bool Name(std::string& name)
    {
        name.clear();
        if (Take('<')) {
            while (!AtEnd() && Peek() != '>') {
                const char c = Peek();
                // The cast matters: the character functions are undefined for negative char
                // values. The angle brackets are not kept, so "<+03>" gives the name "+03".
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-')
                    return false;
                name.push_back(c);
                ++pos_;
            }
            return Take('>') && name.size() >= 3;
        }
        while (std::isalpha(static_cast<unsigned char>(Peek())))
            name.push_back(text_[pos_++]);
        return name.size() >= 3;
    }

    // The digit limit keeps the value small enough not to overflow. Surplus digits stay in the
    // text and fail the next step: in "M123.1.0" the month reads as 12 and the '.' is then
    // missing.
    bool Number(int& value, int maxDigits)
    {
        int digits = 0;
        value = 0;
        while (digits < maxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (text_[pos_++] - '0');
            ++digits;
        }
        return digits > 0;
    }

    // [+|-]hh[:mm[:ss]] in seconds; hours up to maxHours.
    bool Duration(std::int32_t& seconds, int maxHours)
    {
        // The sign is applied to the finished sum, so it covers minutes and seconds too: "-3:30"
        // is -12600, not -9000.
        const bool negative = Peek() == '-';
        if (Peek() == '-' || Peek() == '+')
            ++pos_;
        int hours = 0;
        int minutes = 0;
        int secs = 0;
        if (!Number(hours, 3) || hours > maxHours)
            return false;
        if (Take(':') && (!Number(minutes, 2) || minutes > 59))
            return false;
        if (Take(':') && (!Number(secs, 2) || secs > 59))
            return false;
        seconds = hours * 3600 + minutes * 60 + secs;
        if (negative)
            seconds = -seconds;
        return true;
    }

    // The first character selects the form. Members that belong to another form are not set here,
    // and LocalMoment doesn't read them for this form.
    bool Date(PosixTimeZone::Transition& transition)
    {
        using Form = PosixTimeZone::DateForm;
        if (Take('M')) {
            transition.form = Form::Month;
            return Number(transition.month, 2) && transition.month >= 1 && transition.month <= 12 && Take('.') &&
                   Number(transition.week, 1) && transition.week >= 1 && transition.week <= 5 && Take('.') &&
                   Number(transition.weekday, 1) && transition.weekday <= 6;
        }
        if (Take('J')) {
            transition.form = Form::Julian;
            return Number(transition.day, 3) && transition.day >= 1 && transition.day <= 365;
        }
        transition.form = Form::ZeroBased;
        return Number(transition.day, 3) && transition.day <= 365;
    }

    bool Rule(PosixTimeZone::Transition& transition)
    {
        if (!Date(transition))
            return false;
        transition.time = 2 * 3600;
        if (Take('/'))
            return Duration(transition.time, 167);
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The input is already local time, so no offset is applied.
SYSTEMTIME FieldsOfLocalSeconds(std::int64_t localSeconds)
{
    return MicrosToFields(localSeconds * MicrosPerSecond);
}

}  // namespace

std::unique_ptr<PosixTimeZone> PosixTimeZone::Parse(std::string_view text)
{
    auto zone = std::make_unique<PosixTimeZone>();
    zone->text_ = std::string(text);
    RuleReader reader(text);
    std::int32_t west = 0;
    if (!reader.Name(zone->standardName_) || !reader.Duration(west, 24))
        return nullptr;
    // "CET-1" reads as -3600 west and is stored as +3600.
    zone->standardOffset_ = -west;
    if (reader.AtEnd())
        return zone;

    if (!reader.Name(zone->daylightName_))
        return nullptr;
    zone->hasDaylight_ = true;
    zone->daylightOffset_ = zone->standardOffset_ + 3600;
    // A sign or digit here can only begin an explicit daylight offset, since dates begin with a
    // comma. Otherwise the one-hour default set above stands.
    const char next = reader.Peek();
    if (next == '+' || next == '-' || std::isdigit(static_cast<unsigned char>(next))) {
        if (!reader.Duration(west, 24))
            return nullptr;
        zone->daylightOffset_ = -west;
    }
    if (reader.AtEnd()) {
        // The values follow the member order of Transition: form, month, week, weekday, day, time.
        zone->start_ = {DateForm::Month, 3, 2, 0, 0, 2 * 3600};
        zone->end_ = {DateForm::Month, 11, 1, 0, 0, 2 * 3600};
        return zone;
    }
    // The final AtEnd rejects a rule with text left over after its second date.
    if (!reader.Take(',') || !reader.Rule(zone->start_) || !reader.Take(',') || !reader.Rule(zone->end_) ||
        !reader.AtEnd())
        return nullptr;
    return zone;
}

std::int64_t PosixTimeZone::LocalMoment(const Transition& transition, std::int64_t year)
{
    const std::int64_t firstOfYear = DaysFromCivil(year, 1, 1);
    std::int64_t day = firstOfYear;
    switch (transition.form) {
    case DateForm::Julian:
        // Day 60 is 1 March in every year, so from there on a leap year needs one extra day to
        // step over 29 February.
        day += transition.day - 1 + (IsLeapYear(year) && transition.day >= 60 ? 1 : 0);
        break;
    case DateForm::ZeroBased:
        day += transition.day;
        break;
    case DateForm::Month: {
        const std::int64_t firstOfMonth = DaysFromCivil(year, transition.month, 1);
        // Finds the first wanted weekday, then adds whole weeks; the + 7 keeps the remainder from
        // going negative. For M10.5.0 in 2024, 1 October is a Tuesday (2), so the first Sunday is
        // 1 + 5 = 6, and four weeks on is 34. The loop below takes that back to 27, the last
        // Sunday.
        int dayOfMonth = 1 + (transition.weekday - WeekdayFromDays(firstOfMonth) + 7) % 7 + (transition.week - 1) * 7;
        while (dayOfMonth > DaysInMonth(year, transition.month))
            dayOfMonth -= 7;
        day = firstOfMonth + dayOfMonth - 1;
        break;
    }
    }
    // A time that is negative or beyond 24 hours simply carries into a neighbouring day: -1 hour
    // means 23:00 the evening before.
    return day * SecondsPerDay + transition.time;
}

// Each transition is moved to UTC with the offset in force just before it. For
// "CET-1CEST,M3.5.0,M10.5.0/3" the start at 02:00 and the end at 03:00 both become 01:00 UTC. The
// start second counts as daylight time, the end second no longer does.
bool PosixTimeZone::DaylightInYear(std::int64_t utcSeconds, std::int64_t year) const
{
    // The start is written in standard time, the end in daylight time.
    const std::int64_t start = LocalMoment(start_, year) - standardOffset_;
    const std::int64_t end = LocalMoment(end_, year) - daylightOffset_;
    if (start < end)
        return utcSeconds >= start && utcSeconds < end;
    // Southern hemisphere: daylight time spans the turn of the year.
    return utcSeconds < end || utcSeconds >= start;
}

ZoneOffset PosixTimeZone::OffsetAt(std::int64_t utcSeconds) const
{
    if (!hasDaylight_)
        return {standardOffset_, false};
    // The year is the one a standard-time clock shows, so 23:30 UTC on 31 December already belongs
    // to the next year in a zone one hour east. FloorDiv rounds down, which puts moments before
    // 1970 on the right day.
    const std::int64_t year = CivilFromDays(FloorDiv(utcSeconds + standardOffset_, SecondsPerDay)).year;
    if (DaylightInYear(utcSeconds, year))
        return {daylightOffset_, true};
    return {standardOffset_, false};
}

ZoneDescription PosixTimeZone::Describe(std::int64_t utcSeconds) const
{
    ZoneDescription description;
    description.standardName = FromUtf8(standardName_);
    description.daylightName = FromUtf8(daylightName_);
    description.standardOffset = standardOffset_;
    // Without daylight time daylightOffset_ is still 0, which would read as UTC, so the standard
    // offset is given for both.
    description.daylightOffset = hasDaylight_ ? daylightOffset_ : standardOffset_;
    description.hasDaylight = hasDaylight_;
    if (!hasDaylight_)
        return description;

    const std::int64_t year = CivilFromDays(FloorDiv(utcSeconds + standardOffset_, SecondsPerDay)).year;
    // A month rule at a time within the day is the platform's yearly form;
    // every other rule is given as this year's date.
    const auto describe = [year](const Transition& transition) {
        // The yearly form leaves wYear at 0 and holds the week in wDay: M10.5.0/3 becomes month
        // 10, day 5, weekday 0, hour 3. Its hour field can't express a time outside the day, so
        // such a rule becomes a full date that holds for this year only.
        if (transition.form == DateForm::Month && transition.time >= 0 && transition.time < SecondsPerDay) {
            SYSTEMTIME date{};
            date.wMonth = static_cast<WORD>(transition.month);
            date.wDay = static_cast<WORD>(transition.week);
            date.wDayOfWeek = static_cast<WORD>(transition.weekday);
            date.wHour = static_cast<WORD>(transition.time / 3600);
            date.wMinute = static_cast<WORD>(transition.time / 60 % 60);
            date.wSecond = static_cast<WORD>(transition.time % 60);
            return date;
        }
        return FieldsOfLocalSeconds(LocalMoment(transition, year));
    };
    // The start date is in standard time and the end date in daylight time, each as the clock
    // shows it just before the change.
    description.daylightDate = describe(start_);
    description.standardDate = describe(end_);
    return description;
}

}  // namespace nimbrel::kernel
