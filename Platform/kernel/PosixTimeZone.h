// A zone given as a POSIX TZ rule: "std offset [dst [offset] [,start[/time],end[/time]]]",
// e.g. "CET-1CEST,M3.5.0,M10.5.0/3". Offsets count west of Greenwich, as in
// the rule's own notation; a daylight offset left out is one hour ahead of
// standard time, a transition time left out is 02:00, and a daylight name
// without dates takes the United States' dates (",M3.2.0,M11.1.0"). Dates are
// Mm.w.d (week w of month m, 5 the last, weekday d, 0 Sunday), Jn (day 1-365,
// 29 February never counted) or n (day 0-365, 29 February counted). Times may
// be negative or beyond 24 hours (up to 167), as current zone data writes them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kernel/TimeZone.h"

namespace nimbrel::kernel {

class PosixTimeZone : public TimeZone {
public:
    // Null when the text is not a complete rule.
    static std::unique_ptr<PosixTimeZone> Parse(std::string_view text);

    std::string Id() const override { return text_; }
    ZoneOffset OffsetAt(std::int64_t utcSeconds) const override;
    ZoneDescription Describe(std::int64_t utcSeconds) const override;

    enum class DateForm { Month, Julian, ZeroBased };
    struct Transition {
        DateForm form = DateForm::Month;
        int month = 0;
        int week = 0;
        int weekday = 0;
        int day = 0;
        std::int32_t time = 2 * 3600;  // seconds after local midnight
    };

private:
    // Local seconds (since 1970, in the offset before the transition) of a
    // transition in a year.
    static std::int64_t LocalMoment(const Transition& transition, std::int64_t year);
    bool DaylightInYear(std::int64_t utcSeconds, std::int64_t year) const;

    std::string text_;
    std::string standardName_;
    std::string daylightName_;
    std::int32_t standardOffset_ = 0;  // seconds east of UTC
    std::int32_t daylightOffset_ = 0;
    bool hasDaylight_ = false;
    Transition start_;
    Transition end_;
};

}  // namespace nimbrel::kernel
