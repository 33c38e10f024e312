/*
 * Opens ICU zones by name and answers two questions about an instant: the offset in force, and a
 * description of the zone in the platform's terms. The description is built from ICU's simple
 * rules near the instant. Each annual rule goes to TransitionDate together with the rule of the
 * period it ends, because the switch is given in the wall-clock time still running. TransitionDate
 * prefers a week-of-month form from RuleWeek and otherwise takes a concrete day from RuleDay. ICU
 * works in milliseconds, the callers in seconds.
 */
#include "kernel/IcuTimeZone.h"

#include <unicode/basictz.h>
#include <unicode/dtrule.h>
#include <unicode/locid.h>
#include <unicode/tzrule.h>
#include <unicode/unistr.h>

#include "kernel/CivilTime.h"
#include "kernel/DeviceLocale.h"

namespace nimbrel::kernel {
namespace {

constexpr std::int32_t MillisPerDay = 86'400'000;

std::u16string ToU16(const icu::UnicodeString& text)
{
    // The length is passed along because ICU's buffer need not end in a null.
    return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

// The day (since 1970) on which a yearly ICU rule falls in a year.
std::int64_t RuleDay(const icu::DateTimeRule& rule, std::int64_t year)
{
    // ICU months start at 0, the civil functions count from 1.
    const int month = rule.getRuleMonth() + 1;
    const int weekday = rule.getRuleDayOfWeek() - 1;  // ICU counts Sunday as 1
    const int lastDay = DaysInMonth(year, month);
    switch (rule.getDateRuleType()) {
    case icu::DateTimeRule::DOM:
        return DaysFromCivil(year, month, rule.getRuleDayOfMonth());
    case icu::DateTimeRule::DOW: {
        const int week = rule.getRuleWeekInMonth();
        if (week < 0) {
            const std::int64_t last = DaysFromCivil(year, month, lastDay);
            // Steps back from the month's last day to the weekday, then by whole weeks for -2 and
            // below. Last Sunday of October 2025: the 31st is a Friday (5), (5 - 0 + 7) % 7 = 5,
            // so the 26th.
            return last - (WeekdayFromDays(last) - weekday + 7) % 7 - (-week - 1) * 7;
        }
        const std::int64_t first = DaysFromCivil(year, month, 1);
        // The mirror image, forward from the 1st. Second Sunday of March 2025: the 1st is a
        // Saturday (6), (0 - 6 + 7) % 7 = 1 gives the 2nd, and one more week gives the 9th.
        return first + (weekday - WeekdayFromDays(first) + 7) % 7 + (week - 1) * 7;
    }
    case icu::DateTimeRule::DOW_GEQ_DOM: {
        const std::int64_t from = DaysFromCivil(year, month, rule.getRuleDayOfMonth());
        // Adds 0 to 6 days, so the day itself counts when it already has the right weekday.
        return from + (weekday - WeekdayFromDays(from) + 7) % 7;
    }
    case icu::DateTimeRule::DOW_LEQ_DOM: {
        // Keeps the start inside the month: a rule for 29 February begins at the 28th in an
        // ordinary year.
        const int dayOfMonth = rule.getRuleDayOfMonth() > lastDay ? lastDay : rule.getRuleDayOfMonth();
        const std::int64_t until = DaysFromCivil(year, month, dayOfMonth);
        return until - (WeekdayFromDays(until) - weekday + 7) % 7;
    }
    }
    return DaysFromCivil(year, month, 1);
}

// The week of the month (1-4, 5 for the last) when the rule always falls in
// the same week; 0 when it does not.
int RuleWeek(const icu::DateTimeRule& rule)
{
    const int month = rule.getRuleMonth() + 1;
    const int dayOfMonth = rule.getRuleDayOfMonth();
    switch (rule.getDateRuleType()) {
    case icu::DateTimeRule::DOW: {
        const int week = rule.getRuleWeekInMonth();
        if (week == -1)
            return 5;
        // Other weeks counted from the end, such as -2, have no fixed number from the start and
        // give 0.
        return week >= 1 && week <= 4 ? week : 0;
    }
    case icu::DateTimeRule::DOW_GEQ_DOM:
        // Only days 1, 8, 15 and 22 begin a span of seven days that is the same week in every
        // year. "Sunday on or after the 8th" lies in 8-14, so it is week 2; from the 25th it may
        // be the fourth or the last, so 0.
        return (dayOfMonth - 1) % 7 == 0 && dayOfMonth <= 22 ? (dayOfMonth - 1) / 7 + 1 : 0;
    case icu::DateTimeRule::DOW_LEQ_DOM:
        if (dayOfMonth >= DaysInMonth(2001, month))
            return 5;
        // Here the span ends on the day: "on or before the 14th" covers 8-14, which is week 2.
        return dayOfMonth % 7 == 0 ? dayOfMonth / 7 : 0;
    case icu::DateTimeRule::DOM:
        return 0;
    }
    return 0;
}

// A transition into a period, in the wall-clock time of the period before it.
SYSTEMTIME TransitionDate(const icu::AnnualTimeZoneRule& into, const icu::AnnualTimeZoneRule& before,
                          std::int64_t year)
{
    const icu::DateTimeRule& rule = *into.getRule();
    std::int64_t millis = rule.getRuleMillisInDay();
    // A rule in standard time lacks the savings that the clocks of the ending period still show.
    if (rule.getTimeRuleType() == icu::DateTimeRule::STANDARD_TIME)
        millis += before.getDSTSavings();
    // A UTC rule needs the whole offset of the ending period. At 01:00 UTC in a zone one hour
    // ahead, daylight time starts at 02:00 on the wall clock and ends at 03:00.
    if (rule.getTimeRuleType() == icu::DateTimeRule::UTC_TIME)
        millis += before.getRawOffset() + before.getDSTSavings();
    const int week = RuleWeek(rule);
    // The week form cannot say "the day before" or "the day after", so a time pushed past midnight
    // by the offsets takes the dated form below.
    if (week != 0 && millis >= 0 && millis < MillisPerDay) {
        // wYear stays 0, which marks a date that recurs each year, with wDay as the week of the
        // month.
        SYSTEMTIME date{};
        date.wMonth = static_cast<WORD>(rule.getRuleMonth() + 1);
        date.wDay = static_cast<WORD>(week);
        date.wDayOfWeek = static_cast<WORD>(rule.getRuleDayOfWeek() - 1);
        date.wHour = static_cast<WORD>(millis / 3'600'000);
        date.wMinute = static_cast<WORD>(millis / 60'000 % 60);
        date.wSecond = static_cast<WORD>(millis / 1000 % 60);
        return date;
    }
    // Adding before splitting lets a negative time, or one of 24 hours and more, roll into the
    // neighbouring day.
    return MicrosToFields((RuleDay(rule, year) * MillisPerDay + millis) * 1000);
}

}  // namespace

IcuTimeZone::IcuTimeZone(std::string id, std::unique_ptr<icu::BasicTimeZone> zone)
    : id_(std::move(id)), zone_(std::move(zone))
{
}

// Defined here because the header only declares BasicTimeZone, and deleting it needs the full
// type.
IcuTimeZone::~IcuTimeZone() = default;

std::unique_ptr<IcuTimeZone> IcuTimeZone::Open(std::string_view name)
{
    const auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    // ICU answers an unrecognised name with its "unknown" zone rather than null, so the result has
    // to be compared.
    if (!zone || *zone == icu::TimeZone::getUnknown())
        return nullptr;
    auto* basic = dynamic_cast<icu::BasicTimeZone*>(zone.get());
    if (!basic)
        return nullptr;
    // basic points to the same object; without the release it would be deleted twice.
    zone.release();
    return std::unique_ptr<IcuTimeZone>(
        new IcuTimeZone(std::string(name), std::unique_ptr<icu::BasicTimeZone>(basic)));
}

ZoneOffset IcuTimeZone::OffsetAt(std::int64_t utcSeconds) const
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t savings = 0;
    // The false says that the time is UTC, not local time.
    zone_->getOffset(static_cast<UDate>(utcSeconds) * 1000.0, false, raw, savings, status);
    if (U_FAILURE(status))
        return {};
    return {static_cast<std::int32_t>(FloorDiv(raw + savings, 1000)), savings != 0};
}

ZoneDescription IcuTimeZone::Describe(std::int64_t utcSeconds) const
{
    ZoneDescription description;
    const icu::Locale locale = DeviceIcuLocale();
    icu::UnicodeString name;
    description.standardName = ToU16(zone_->getDisplayName(false, icu::TimeZone::LONG, locale, name));
    name.remove();
    description.daylightName = ToU16(zone_->getDisplayName(true, icu::TimeZone::LONG, locale, name));

    UErrorCode status = U_ZERO_ERROR;
    icu::InitialTimeZoneRule* initialRule = nullptr;
    icu::AnnualTimeZoneRule* standardRule = nullptr;
    icu::AnnualTimeZoneRule* daylightRule = nullptr;
    zone_->getSimpleRulesNear(static_cast<UDate>(utcSeconds) * 1000.0, initialRule, standardRule, daylightRule,
                              status);
    // ICU hands over ownership of the three rules, so they are wrapped before any return.
    std::unique_ptr<icu::InitialTimeZoneRule> initial(initialRule);
    std::unique_ptr<icu::AnnualTimeZoneRule> standard(standardRule);
    std::unique_ptr<icu::AnnualTimeZoneRule> daylight(daylightRule);
    // Without usable rules both offsets are the one in force, and hasDaylight is not set.
    if (U_FAILURE(status) || !initial) {
        description.standardOffset = description.daylightOffset = OffsetAt(utcSeconds).seconds;
        return description;
    }
    // A zone without a yearly pair of rules keeps one offset, that of the initial rule.
    if (!standard || !daylight) {
        description.standardOffset = description.daylightOffset =
            (initial->getRawOffset() + initial->getDSTSavings()) / 1000;
        return description;
    }
    description.hasDaylight = true;
    description.standardOffset = (standard->getRawOffset() + standard->getDSTSavings()) / 1000;
    description.daylightOffset = (daylight->getRawOffset() + daylight->getDSTSavings()) / 1000;
    // The year is taken in local standard time: 23:30 UTC on 31 December is already next year one
    // hour ahead.
    const std::int64_t year = CivilFromDays(FloorDiv(utcSeconds + description.standardOffset, SecondsPerDay)).year;
    description.daylightDate = TransitionDate(*daylight, *standard, year);
    description.standardDate = TransitionDate(*standard, *daylight, year);
    return description;
}

}  // namespace nimbrel::kernel
