// The first line of a listed text: today, tomorrow, the weekday within a
// week, the date further away or behind, each measured from the device's
// current local time.
#include "scheduler/TimeLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SchedulerTesting.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// The line depends on both times: the same sending time reads differently as the clock moves.
struct TimeLineCase {
    std::string name;
    LocalTime now;
    LocalTime sending;
    std::u16string line;
};

void PrintTo(const TimeLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class TimeLineTest : public SchedulerTesting, public ::testing::WithParamInterface<TimeLineCase> {};

// The text starts as "old", so a line that was not replaced shows up. Days are counted by calendar
// date, not by 24 hours: from 23:00 to 1:00 is two hours, yet it is tomorrow. Seven days ahead
// still gives the weekday, though it is today's own, and eight gives the date. Yesterday has no
// word of its own and appears as a date.
TEST_P(TimeLineTest, SaysWhenTheTextGoesOut)
{
    const TimeLineCase& c = GetParam();
    SetLocalClock(c.now);
    OwnedText line = CopyText(u"old");
    ASSERT_EQ(BuildTimeLine(DateTime(DateValue(c.sending)), line), S_OK);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::u16string(line.get()), c.line);
}

// 2030-01-15 is a Tuesday.
INSTANTIATE_TEST_SUITE_P(Lines, TimeLineTest,
    ::testing::Values(
        TimeLineCase{"later today", {2030, 1, 15, 9, 0, 0}, {2030, 1, 15, 14, 30, 0}, u"Today, 2:30 PM"},
        TimeLineCase{"earlier today", {2030, 1, 15, 9, 0, 0}, {2030, 1, 15, 8, 0, 0}, u"Today, 8:00 AM"},
        TimeLineCase{"after midnight within a day", {2030, 1, 15, 23, 0, 0}, {2030, 1, 16, 1, 0, 0},
            u"Tomorrow, 1:00 AM"},
        TimeLineCase{"one day ahead", {2030, 1, 15, 9, 0, 0}, {2030, 1, 16, 10, 0, 0}, u"Tomorrow, 10:00 AM"},
        TimeLineCase{"three days ahead", {2030, 1, 15, 9, 0, 0}, {2030, 1, 18, 9, 15, 0}, u"Friday, 9:15 AM"},
        TimeLineCase{"seven days ahead", {2030, 1, 15, 9, 0, 0}, {2030, 1, 22, 9, 30, 0}, u"Tuesday, 9:30 AM"},
        TimeLineCase{"eight days ahead", {2030, 1, 15, 9, 0, 0}, {2030, 1, 23, 9, 30, 0}, u"1/23/2030, 9:30 AM"},
        TimeLineCase{"thirty hours behind", {2030, 1, 15, 9, 0, 0}, {2030, 1, 14, 3, 0, 0}, u"1/14/2030, 3:00 AM"}),
    NameOfCase());

// 1e12 days lies far beyond the last OLE Automation date. On failure the old text must be gone
// too, so a caller cannot show a stale line.
TEST_F(SchedulerTesting, ATimeOutsideTheCalendarHasNoLine)
{
    SetLocalClock({2030, 1, 15, 9, 0, 0});
    OwnedText line = CopyText(u"old");
    EXPECT_TRUE(FAILED(BuildTimeLine(DateTime(1e12), line)));
    EXPECT_EQ(line, nullptr);
}

}  // namespace
}  // namespace nimbrel::test
