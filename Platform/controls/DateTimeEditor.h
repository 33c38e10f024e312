// The editing of a date-time picker's value, field by field as a phone's
// keypad does it: one field of the format has the focus; Left and Right move
// it, Up and Down step its value, digits type into it.
//
// Stepping wraps inside the field (31 becomes 1 without changing the month,
// minute 59 becomes 0 without changing the hour); the hour steps through all
// 24 hours, so the AM/PM marker follows it; a weekday name moves the date by
// one day. When a month or year change leaves the day past the end of its
// month, the day becomes the month's last day (31 January plus one month is
// 28 or 29 February): the calendar stays valid and the month is the one
// asked for.
//
// Typed digits fill the field from the left; a field is complete when it has
// all its digits or no further digit could keep it in range ('4' in a month
// is April), and the focus then moves to the next field. A value typed so
// far is applied as soon as it is valid. A year of one or two digits (a
// two-digit field, or a four-digit field left early) is read in the window
// 1930-2029. Letters choose the AM/PM marker by its first letter.
#pragma once

#include <optional>
#include <string>

#include "windef.h"

#include "controls/DateNames.h"
#include "controls/DateTimeFormat.h"

namespace nimbrel::controls {

class DateTimeEditor {
public:
    explicit DateTimeEditor(DateNames names);

    // A new format; the time stays and the first field takes the focus.
    void SetFormat(DateTimeFormat format);
    const DateTimeFormat& Format() const { return format_; }
    const DateNames& Names() const { return names_; }

    // False for fields that are not a real time or lie outside the range.
    bool SetTime(const SYSTEMTIME& time);
    const SYSTEMTIME& Time() const { return time_; }

    // Limits for the time, each optional; false for an invalid limit or a
    // minimum after the maximum. The time is moved into the new range.
    bool SetRange(const std::optional<SYSTEMTIME>& minimum, const std::optional<SYSTEMTIME>& maximum);
    const std::optional<SYSTEMTIME>& Minimum() const { return minimum_; }
    const std::optional<SYSTEMTIME>& Maximum() const { return maximum_; }

    // The index in Format().Parts() of the focused field, -1 when the format
    // has no field.
    int FocusedPart() const { return focused_; }

    // Each returns true when the time changed.
    bool MoveFocus(int direction);          // -1 left, +1 right; stops at the ends
    bool Step(int delta);                    // Up +1, Down -1
    bool TypeCharacter(char16_t character);  // digits and AM/PM letters
    bool FinishTyping();                     // applies a year left half typed

    // The text shown for a part: what was typed so far in the focused field.
    std::u16string TextOfPart(int index) const;
    std::u16string Text() const;

private:
    bool Apply(const SYSTEMTIME& time);
    bool ApplyFieldValue(DateField field, int value);
    bool TypeDigit(int digit);
    int FirstField() const;
    int NextField(int from, int direction) const;
    const FormatPart* FocusedField() const;

    DateNames names_;
    DateTimeFormat format_;
    SYSTEMTIME time_{};
    std::optional<SYSTEMTIME> minimum_;
    std::optional<SYSTEMTIME> maximum_;
    int focused_ = -1;
    std::u16string typed_;  // digits typed into the focused field
};

}  // namespace nimbrel::controls
