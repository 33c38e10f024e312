// DateTime and DateTimeSpan: which fields make a valid moment, the ordering
// of values before 1899-12-30, spans and their rounding, the stored form.
#include "app/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "support/CaseName.h"

namespace {

// Tables of named cases drive three suites: building a DateTime from fields, comparing two values,
// and rounding spans; plain tests cover arithmetic, SYSTEMTIME and the stored bytes. A value
// counts days from 1899-12-30, and its fraction is the time of day, written away from zero
// whatever the sign. So -1.25 is 06:00 on 1899-12-29, and raw doubles before day zero do not run
// in time order. The comparison and arithmetic tests rest on turning such values into a continuous
// count first.
struct FieldsCase {
    std::string name;
    int year, month, day, hour, minute, second;
    bool valid;
    double value;  // when valid
};

class DateTimeFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(DateTimeFieldsTest, AcceptsOnlyRealMoments)
{
    const auto& c = GetParam();
    const DateTime time(c.year, c.month, c.day, c.hour, c.minute, c.second);
    ASSERT_EQ(time.IsValid(), c.valid);
    if (!c.valid) {
        // Rejected fields must give Invalid and not null: the comparison cases below treat two
        // null values as equal but two invalid ones as unequal.
        EXPECT_EQ(time.Status(), DateTimeStatus::Invalid);
        SYSTEMTIME fields{};
        EXPECT_FALSE(time.GetAsSystemTime(fields));
        return;
    }
    EXPECT_DOUBLE_EQ(time.Value(), c.value);
    // Going back to fields exposes lost seconds: 23:59:59 is stored as 86399/86400 of a day, which
    // has no exact double, so cutting instead of rounding could give second 58.
    SYSTEMTIME fields{};
    ASSERT_TRUE(time.GetAsSystemTime(fields));
    EXPECT_EQ(fields.wYear, c.year);
    EXPECT_EQ(fields.wMonth, c.month);
    EXPECT_EQ(fields.wDay, c.day);
    EXPECT_EQ(fields.wHour, c.hour);
    EXPECT_EQ(fields.wMinute, c.minute);
    EXPECT_EQ(fields.wSecond, c.second);
}

// 1900-01-01 is two days after day zero and 18 hours are 0.75, hence 2.75. 06:00 on the day before
// day zero is -1 with 0.25 added away from zero, hence -1.25. Hour 65536 would become 0 in a WORD,
// so the range has to be checked before the fields are narrowed.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeFieldsTest,
    ::testing::Values(FieldsCase{"leap day 2008", 2008, 2, 29, 12, 0, 0, true, 39507.5},
        FieldsCase{"day zero", 1899, 12, 30, 0, 0, 0, true, 0.0},
        FieldsCase{"1900-01-01 18h", 1900, 1, 1, 18, 0, 0, true, 2.75},
        FieldsCase{"before day zero", 1899, 12, 29, 6, 0, 0, true, -1.25},
        FieldsCase{"last second of the calendar", 9999, 12, 31, 23, 59, 59, true, 2958465.0 + 86399.0 / 86400.0},
        FieldsCase{"no leap day 2007", 2007, 2, 29, 0, 0, 0, false, 0},
        FieldsCase{"30 February", 2008, 2, 30, 0, 0, 0, false, 0},
        FieldsCase{"hour 24", 2008, 3, 1, 24, 0, 0, false, 0},
        FieldsCase{"minute 60", 2008, 3, 1, 10, 60, 0, false, 0},
        FieldsCase{"second 60", 2008, 3, 1, 10, 0, 60, false, 0},
        FieldsCase{"month 13", 2008, 13, 1, 0, 0, 0, false, 0},
        FieldsCase{"day 0", 2008, 3, 0, 0, 0, 0, false, 0},
        FieldsCase{"year 99", 99, 12, 31, 0, 0, 0, false, 0},
        FieldsCase{"year 10000", 10000, 1, 1, 0, 0, 0, false, 0},
        FieldsCase{"negative hour", 2008, 3, 1, -1, 0, 0, false, 0},
        FieldsCase{"hour that wraps a WORD", 2008, 3, 1, 65536, 0, 0, false, 0}),
    nimbrel::test::NameOfCase());

TEST(DateTimeTest, SystemTimeIgnoresMillisecondsAndGivesTheWeekday)
{
    SYSTEMTIME in{};
    in.wYear = 2008;
    in.wMonth = 2;
    in.wDay = 29;
    in.wHour = 12;
    // Counted in, 999 ms would add about 0.0000116 days, far more than EXPECT_DOUBLE_EQ tolerates.
    in.wMilliseconds = 999;
    // Deliberately wrong (3 is Wednesday), so the 5 read back can only come from the date itself.
    in.wDayOfWeek = 3;
    const DateTime time(in);
    ASSERT_TRUE(time.IsValid());
    EXPECT_DOUBLE_EQ(time.Value(), 39507.5);
    SYSTEMTIME out{};
    ASSERT_TRUE(time.GetAsSystemTime(out));
    EXPECT_EQ(out.wDayOfWeek, 5) << "a Friday";
}

// Operands of the comparisons: valid values, an invalid one and null.
DateTime Valid(double value)
{
    return DateTime(value);
}
const DateTime InvalidTime(2007, 2, 29, 0, 0, 0);
const DateTime NullTime;

// All three flags are false for operands that have no order, such as an invalid one or null
// against a valid value.
struct CompareCase {
    std::string name;
    DateTime left;
    DateTime right;
    bool less, greater, equal;
};

class DateTimeCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(DateTimeCompareTest, OrdersByTheContinuousDayCount)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.left < c.right, c.less);
    EXPECT_EQ(c.left > c.right, c.greater);
    EXPECT_EQ(c.left == c.right, c.equal);
    // Written as "less or equal", not as "not greater": with an invalid operand both sides are
    // false, and an operator defined as the negation of > would wrongly answer true.
    EXPECT_EQ(c.left <= c.right, c.less || c.equal);
    EXPECT_EQ(c.left >= c.right, c.greater || c.equal);
}

// On the continuous count -1.25 becomes -1 + 0.25 = -0.75 and -1.75 becomes -0.25, so the first is
// earlier.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeCompareTest,
    ::testing::Values(CompareCase{"earlier", Valid(1.5), Valid(2.0), true, false, false},
        CompareCase{"same", Valid(2.75), Valid(2.75), false, false, true},
        // 1899-12-29 06:00 comes before 1899-12-29 18:00 although -1.25 > -1.75.
        CompareCase{"morning before evening before day zero", Valid(-1.25), Valid(-1.75), true, false, false},
        CompareCase{"day before day zero", Valid(-2.0), Valid(-1.75), true, false, false},
        CompareCase{"negative before positive", Valid(-1.75), Valid(0.0), true, false, false},
        CompareCase{"valid and invalid", Valid(1.0), InvalidTime, false, false, false},
        CompareCase{"invalid and valid", InvalidTime, Valid(1.0), false, false, false},
        CompareCase{"two invalid", InvalidTime, InvalidTime, false, false, false},
        CompareCase{"two null", NullTime, NullTime, false, false, true},
        CompareCase{"null and valid", NullTime, Valid(0.0), false, false, false}),
    nimbrel::test::NameOfCase());

// The continuous counts are -0.75 and 0.25, one day apart; subtracting the raw values -1.25 and
// 0.25 would give 1.5.
TEST(DateTimeTest, DifferenceAndAdditionCrossDayZero)
{
    const DateTime before(1899, 12, 29, 6, 0, 0);
    const DateTime after(1899, 12, 30, 6, 0, 0);
    const DateTimeSpan span = after - before;
    ASSERT_TRUE(span.IsValid());
    EXPECT_DOUBLE_EQ(span.Length(), 1.0);

    // 0.25 - 1 = -0.75 lies a quarter into day -1, which is written -1.25. Likewise -0.75 + 0.5 =
    // -0.25 below is written -1.75.
    const DateTime back = after + DateTimeSpan(-1, 0, 0, 0);
    ASSERT_TRUE(back.IsValid());
    EXPECT_DOUBLE_EQ(back.Value(), -1.25);
    const DateTime later = before + DateTimeSpan(0, 12, 0, 0);
    EXPECT_DOUBLE_EQ(later.Value(), -1.75);
}

TEST(DateTimeTest, ArithmeticWithInvalidOperandsIsInvalid)
{
    EXPECT_FALSE((Valid(1.0) - InvalidTime).IsValid());
    EXPECT_FALSE((NullTime - Valid(1.0)).IsValid());
    EXPECT_FALSE((InvalidTime + DateTimeSpan(1, 0, 0, 0)).IsValid());
    EXPECT_FALSE((Valid(1.0) + DateTimeSpan::Invalid()).IsValid());
}

// Days and seconds are checked for invalid spans too, so both totals have a defined answer even
// then.
struct SpanCase {
    std::string name;
    DateTimeSpan span;
    bool valid;
    LONG days;
    LONG seconds;
};

class DateTimeSpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(DateTimeSpanTest, RoundsToTheNearestSecond)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.span.IsValid(), c.valid);
    EXPECT_EQ(c.span.TotalDays(), c.days);
    EXPECT_EQ(c.span.TotalSeconds(), c.seconds);
}

// TotalDays cuts towards zero: minus a day and an hour is -1, not -2. TotalSeconds stops at the
// limits of LONG, since 3615897 days are 312413500800 seconds, while the day count still fits. One
// day more makes the span invalid but keeps its totals; a NaN length gives 0 for both.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeSpanTest,
    ::testing::Values(SpanCase{"a day less a second",
                          DateTime(2008, 3, 1, 23, 59, 59) - DateTime(2008, 3, 1, 0, 0, 0), true, 0, 86399},
        SpanCase{"six days", DateTimeSpan(6, 0, 0, 0), true, 6, 6 * 86400},
        SpanCase{"59.6 seconds", DateTimeSpan(59.6 / 86400), true, 0, 60},
        SpanCase{"minus 0.4 seconds", DateTimeSpan(-0.4 / 86400), true, 0, 0},
        SpanCase{"minus a day and an hour", DateTimeSpan(-1, -1, 0, 0), true, -1, -90000},
        SpanCase{"parts add up", DateTimeSpan(1, 2, 3, 4), true, 1, 86400 + 7200 + 180 + 4},
        SpanCase{"longest span", DateTimeSpan(3615897, 0, 0, 0), true, 3615897, std::numeric_limits<LONG>::max()},
        SpanCase{"too long", DateTimeSpan(3615898, 0, 0, 0), false, 3615898, std::numeric_limits<LONG>::max()},
        SpanCase{"too long backwards", DateTimeSpan(-3615898, 0, 0, 0), false, -3615898,
            std::numeric_limits<LONG>::min()},
        SpanCase{"not a number", DateTimeSpan(std::nan("")), false, 0, 0}),
    nimbrel::test::NameOfCase());

TEST(DateTimeSpanTest, SixDaysIsExactlySix)
{
    // EXPECT_EQ on purpose, without the tolerance of EXPECT_DOUBLE_EQ: zero hours, minutes and
    // seconds must add no rounding error to whole days.
    EXPECT_EQ(DateTimeSpan(6, 0, 0, 0).Length(), 6.0);
}

TEST(DateTimeTest, StoredFormIsTheLittleEndianDouble)
{
    BYTE stored[DateTime::StoredSize] = {};
    DateTime(1900, 1, 1, 18, 0, 0).ToStored(stored);
    // 2.75 is 1.375 * 2, as a double 0x4006000000000000, so the low byte first puts 06 40 at the
    // end.
    const BYTE expected[] = {0, 0, 0, 0, 0, 0, 0x06, 0x40};  // 2.75
    EXPECT_EQ(std::memcmp(stored, expected, sizeof(expected)), 0);

    const DateTime loaded = DateTime::FromStored(stored);
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_EQ(loaded.Value(), 2.75);

    // A quiet NaN, 0x7FF8000000000000: stored bytes that hold no number must load as an invalid
    // value.
    const BYTE notANumber[] = {0, 0, 0, 0, 0, 0, 0xF8, 0x7F};
    EXPECT_FALSE(DateTime::FromStored(notANumber).IsValid());
}

}  // namespace
