/*
 * Holds a time and edits it through one focused part of the format. MoveFocus, Step and
 * TypeCharacter take the keys; a changed field goes into a copy of the time, which Apply moves
 * into the optional range, normalizes and stores, reporting whether anything changed. Typed digits
 * collect in typed_ and belong to the focused field, so they are settled or cleared before the
 * focus moves. FinishTyping settles a year that was left before its last digit.
 */
#include "controls/DateTimeEditor.h"

#include <utility>

#include "controls/Calendar.h"

namespace nimbrel::controls {
namespace {

constexpr int minimumYear = 1601;
constexpr int maximumYear = 9999;

// A run of three y's counts as a full year too, since PartText writes the whole year for it.
bool IsFullYear(const FormatPart& part)
{
    return part.field == DateField::Year && part.width >= 3;
}

// A month shown by name is still numeric here, so digits can be typed into it.
bool IsNumeric(DateField field)
{
    return field != DateField::Literal && field != DateField::DayName && field != DateField::AmPm;
}

// Expects 0 to 99: 29 gives 2029 and 30 gives 1930.
int WindowYear(int twoDigits)
{
    return twoDigits <= 29 ? 2000 + twoDigits : 1900 + twoDigits;
}

// A two-digit year starts at 0 like the minutes do, because 00 stands for 2000.
int LowestValue(DateField field)
{
    switch (field) {
    case DateField::Day:
    case DateField::Month:
    case DateField::Hour12:
        return 1;
    default:
        return 0;
    }
}

int HighestValue(const FormatPart& part, const SYSTEMTIME& time)
{
    switch (part.field) {
    case DateField::Day:
        return DaysInMonth(time.wYear, time.wMonth);
    case DateField::Month:
        return 12;
    case DateField::Year:
        return IsFullYear(part) ? maximumYear : 99;
    case DateField::Hour12:
        return 12;
    case DateField::Hour24:
        return 23;
    case DateField::Minute:
    case DateField::Second:
        return 59;
    default:
        return 0;
    }
}

// The remainder of a negative number is negative in C++, so the span is added and the remainder
// taken again. For 0 in 1 to 31: -1 % 31 is -1, plus 31 is 30, and the result is 31.
int Wrap(int value, int lowest, int highest)
{
    const int span = highest - lowest + 1;
    return lowest + ((value - lowest) % span + span) % span;
}

// Needed after a change of month or year and before Apply, which would otherwise get a date that
// does not exist: 31 March with its month set to 4 becomes 30 April.
void ClampDay(SYSTEMTIME& time)
{
    const int last = DaysInMonth(time.wYear, time.wMonth);
    if (time.wDay > last)
        time.wDay = WORD(last);
}

bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return CompareTimes(a, b) == 0;
}

int TypedValue(const std::u16string& digits)
{
    int value = 0;
    for (char16_t c : digits)
        value = value * 10 + (c - u'0');
    return value;
}

// Folds only A to Z; other letters must match exactly. A marker the locale left empty matches
// nothing.
bool StartsWithIgnoringCase(const std::u16string& text, char16_t c)
{
    if (text.empty())
        return false;
    const auto lower = [](char16_t x) { return (x >= u'A' && x <= u'Z') ? char16_t(x - u'A' + u'a') : x; };
    return lower(text.front()) == lower(c);
}

}  // namespace

DateTimeEditor::DateTimeEditor(DateNames names) : names_(std::move(names))
{
    // A zeroed SYSTEMTIME has month 0 and day 0, which is no date, so a real one is set before it
    // is normalized. The time of day stays midnight.
    time_.wYear = 2000;
    time_.wMonth = 1;
    time_.wDay = 1;
    Normalize(time_);
}

void DateTimeEditor::SetFormat(DateTimeFormat format)
{
    format_ = std::move(format);
    typed_.clear();
    // The old index counted the parts of the old format, so it is found again. Digits typed so far
    // are dropped without being applied.
    focused_ = FirstField();
}

// Refuses a time outside the range, where Apply would move it to the limit. A refusal changes
// nothing, not even the digits being typed.
bool DateTimeEditor::SetTime(const SYSTEMTIME& time)
{
    if (!IsValidTime(time))
        return false;
    if (minimum_ && CompareTimes(time, *minimum_) < 0)
        return false;
    if (maximum_ && CompareTimes(time, *maximum_) > 0)
        return false;
    time_ = time;
    Normalize(time_);
    typed_.clear();
    return true;
}

// Both limits are checked before either is stored, so a refused range leaves the old one in force.
// An empty limit removes that bound. Apply's result is dropped: a caller that must know whether
// the time moved has to compare Time() itself.
bool DateTimeEditor::SetRange(const std::optional<SYSTEMTIME>& minimum, const std::optional<SYSTEMTIME>& maximum)
{
    if ((minimum && !IsValidTime(*minimum)) || (maximum && !IsValidTime(*maximum)))
        return false;
    if (minimum && maximum && CompareTimes(*minimum, *maximum) > 0)
        return false;
    minimum_ = minimum;
    maximum_ = maximum;
    Apply(time_);
    return true;
}

// A limit replaces the whole time, its hour as well as its date. With a minimum of 10 May 08:00,
// asking for 5 May 14:00 gives 10 May 08:00.
bool DateTimeEditor::Apply(const SYSTEMTIME& time)
{
    SYSTEMTIME next = time;
    if (minimum_ && CompareTimes(next, *minimum_) < 0)
        next = *minimum_;
    if (maximum_ && CompareTimes(next, *maximum_) > 0)
        next = *maximum_;
    Normalize(next);
    const bool changed = !SameTime(next, time_);
    time_ = next;
    return changed;
}

// Expects a value already within the field's range; the callers check it.
bool DateTimeEditor::ApplyFieldValue(DateField field, int value)
{
    SYSTEMTIME next = time_;
    switch (field) {
    case DateField::Day:
        next.wDay = WORD(value);
        break;
    case DateField::Month:
        next.wMonth = WORD(value);
        ClampDay(next);
        break;
    case DateField::Year:
        next.wYear = WORD(value);
        ClampDay(next);
        break;
    case DateField::Hour12:
        // Keeps the current half of the day, and 12 counts as its hour 0: in the afternoon 3 gives
        // 15 and 12 gives 12, in the morning 12 gives 0.
        next.wHour = WORD(value % 12 + (time_.wHour >= 12 ? 12 : 0));
        break;
    case DateField::Hour24:
        next.wHour = WORD(value);
        break;
    case DateField::Minute:
        next.wMinute = WORD(value);
        break;
    case DateField::Second:
        next.wSecond = WORD(value);
        break;
    default:
        return false;
    }
    return Apply(next);
}

int DateTimeEditor::FirstField() const
{
    return NextField(-1, 1);
}

// Skips literals and returns -1 when no field is left that way. Starting from -1 with direction 1
// looks at part 0 first, which is how FirstField uses it.
int DateTimeEditor::NextField(int from, int direction) const
{
    const auto& parts = format_.Parts();
    for (int i = from + direction; i >= 0 && i < int(parts.size()); i += direction) {
        if (parts[i].field != DateField::Literal)
            return i;
    }
    return -1;
}

const FormatPart* DateTimeEditor::FocusedField() const
{
    if (focused_ < 0)
        return nullptr;
    return &format_.Parts()[focused_];
}

bool DateTimeEditor::FinishTyping()
{
    const FormatPart* part = FocusedField();
    if (!part || typed_.empty())
        return false;
    const int value = TypedValue(typed_);
    typed_.clear();
    if (part->field != DateField::Year)
        return false;  // other fields were applied while they were typed
    if (IsFullYear(*part)) {
        // Typing 85 and leaving gives 1985, 5 gives 2005. Three digits such as 198 fit neither
        // case and are dropped, so the year stays as it was.
        if (value < 100)
            return ApplyFieldValue(DateField::Year, WindowYear(value));
        if (value >= minimumYear && value <= maximumYear)
            return ApplyFieldValue(DateField::Year, value);
        return false;
    }
    return ApplyFieldValue(DateField::Year, WindowYear(value));
}

bool DateTimeEditor::MoveFocus(int direction)
{
    const bool changed = FinishTyping();
    const int next = NextField(focused_, direction < 0 ? -1 : 1);
    if (next >= 0)
        focused_ = next;
    return changed;
}

bool DateTimeEditor::Step(int delta)
{
    // This result has to survive the early returns below: a pending year may have changed the time
    // even when the step itself is refused.
    bool changed = FinishTyping();
    const FormatPart* part = FocusedField();
    if (!part)
        return changed;
    SYSTEMTIME next = time_;
    switch (part->field) {
    case DateField::Day:
        next.wDay = WORD(Wrap(next.wDay + delta, 1, DaysInMonth(next.wYear, next.wMonth)));
        break;
    case DateField::DayName:
        // Moves the whole date, so it may cross into another month or year. At the ends of the
        // year range the step is refused, not wrapped.
        next = AddDays(next, delta);
        if (next.wYear < minimumYear || next.wYear > maximumYear)
            return changed;
        break;
    case DateField::Month:
        next.wMonth = WORD(Wrap(next.wMonth + delta, 1, 12));
        ClampDay(next);
        break;
    case DateField::Year: {
        const int year = next.wYear + delta;
        if (year < minimumYear || year > maximumYear)
            return changed;
        next.wYear = WORD(year);
        ClampDay(next);
        break;
    }
    case DateField::Hour12:
    case DateField::Hour24:
        next.wHour = WORD(Wrap(next.wHour + delta, 0, 23));
        break;
    case DateField::Minute:
        next.wMinute = WORD(Wrap(next.wMinute + delta, 0, 59));
        break;
    case DateField::Second:
        next.wSecond = WORD(Wrap(next.wSecond + delta, 0, 59));
        break;
    case DateField::AmPm:
        // Up and Down do the same here, whatever the delta: 9 becomes 21, and 21 becomes 9.
        next.wHour = WORD((next.wHour + 12) % 24);
        break;
    case DateField::Literal:
        return changed;
    }
    // Apply must stand first: with the operands swapped, a year change from FinishTyping would
    // short-circuit the expression and the step would be lost.
    return Apply(next) || changed;
}

bool DateTimeEditor::TypeCharacter(char16_t character)
{
    const FormatPart* part = FocusedField();
    if (!part)
        return false;
    if (character >= u'0' && character <= u'9')
        return TypeDigit(character - u'0');
    if (part->field != DateField::AmPm)
        return false;
    SYSTEMTIME next = time_;
    // The hour tests matter when both markers begin with the same letter: that letter then
    // switches between the halves of the day instead of always choosing AM.
    if (StartsWithIgnoringCase(names_.am, character) && next.wHour >= 12)
        next.wHour = WORD(next.wHour - 12);
    else if (StartsWithIgnoringCase(names_.pm, character) && next.wHour < 12)
        next.wHour = WORD(next.wHour + 12);
    return Apply(next);
}

// The caller has made sure that a field has the focus. A full year waits for its fourth digit; the
// other numeric fields apply each digit as soon as the value is in range.
bool DateTimeEditor::TypeDigit(int digit)
{
    const FormatPart* part = FocusedField();
    if (!IsNumeric(part->field))
        return false;
    typed_ += char16_t(u'0' + digit);
    int value = TypedValue(typed_);

    if (IsFullYear(*part)) {
        if (typed_.size() < 4)
            return false;
        // Cleared before MoveFocus, whose FinishTyping would otherwise apply the same digits
        // again. A year below 1601 is discarded, yet the focus still moves on. Four digits cannot
        // exceed 9999, so only the lower end is tested.
        typed_.clear();
        const bool changed = value >= minimumYear && ApplyFieldValue(DateField::Year, value);
        MoveFocus(1);
        return changed;
    }

    const int lowest = LowestValue(part->field);
    const int highest = HighestValue(*part, time_);
    // In April the limit is 30. Typing 3 sets day 3 and waits; a following 1 would make 31, so the
    // 3 is dropped and the day becomes 1, waiting for another digit.
    if (typed_.size() == 2 && value > highest) {
        // The second digit cannot follow the first: it starts the field anew.
        typed_.erase(0, 1);
        value = digit;
    }
    // A minute of 5 waits, since 50 is within 59; a 6 is complete, since 60 is not. A leading 0
    // always waits for a second digit.
    const bool complete = typed_.size() >= 2 || value * 10 > highest;
    bool changed = false;
    // A 0 typed into a month or day is below the lowest value, so it is only shown until the next
    // digit comes. In a two-digit year, 8 is applied at once as 2008 and a following 5 turns it
    // into 1985.
    if (value >= lowest && value <= highest)
        changed = ApplyFieldValue(part->field, part->field == DateField::Year ? WindowYear(value) : value);
    if (complete) {
        typed_.clear();
        MoveFocus(1);
    }
    return changed;
}

// The index must be one of Format().Parts(). Typed digits are shown as they are, without leading
// zeros, until the field is settled.
std::u16string DateTimeEditor::TextOfPart(int index) const
{
    if (index == focused_ && !typed_.empty())
        return typed_;
    return PartText(format_.Parts()[index], time_, names_);
}

std::u16string DateTimeEditor::Text() const
{
    std::u16string text;
    for (int i = 0; i < int(format_.Parts().size()); ++i)
        text += TextOfPart(i);
    return text;
}

}  // namespace nimbrel::controls
