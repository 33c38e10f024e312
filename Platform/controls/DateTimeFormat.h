// A date-time picker's picture format, parsed into parts: fields (d dd ddd
// dddd, M MM MMM MMMM, y yy yyy yyyy, h hh H HH, m mm, s ss, t tt) and the
// literal text between them ('quoted text', or any other character, an
// unknown letter included). A run of a field letter longer than its longest
// form is that longest form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

#include "controls/DateNames.h"

namespace nimbrel::controls {

enum class DateField { Literal, Day, DayName, Month, Year, Hour12, Hour24, Minute, Second, AmPm };

struct FormatPart {
    DateField field = DateField::Literal;
    int width = 0;          // the number of letters of the field's form
    std::u16string text;    // of a literal part
};

class DateTimeFormat {
public:
    DateTimeFormat() = default;
    explicit DateTimeFormat(std::u16string_view picture);

    const std::vector<FormatPart>& Parts() const { return parts_; }
    // True when the format shows the time of day / the date.
    bool HasTime() const;
    bool HasDate() const;

private:
    std::vector<FormatPart> parts_;
};

// The text of one part for a time.
std::u16string PartText(const FormatPart& part, const SYSTEMTIME& time, const DateNames& names);

// The whole text of a format for a time.
std::u16string FormatText(const DateTimeFormat& format, const SYSTEMTIME& time, const DateNames& names);

}  // namespace nimbrel::controls
