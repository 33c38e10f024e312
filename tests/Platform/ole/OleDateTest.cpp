/*
 * Checks SystemTimeToVariantTime and VariantTimeToSystemTime against each other and against known
 * day numbers. Table rows of fields, value and weekday are converted in both directions, and a
 * second table lists fields that must not survive a trip to the double and back. The plain tests
 * at the end pin down carrying, rounding to the second and the ends of the calendar. The value
 * counts days from 30 December 1899, with the time of day as the fraction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "windows.h"
#include "support/CaseName.h"

namespace {

// Day of week and milliseconds stay zero, because no parameter sets them.
SYSTEMTIME Fields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    return t;
}

// Leaves out wDayOfWeek and wMilliseconds: the conversion back fills in the weekday while Fields
// leaves it zero, so comparing it would fail on good dates.
bool SameFields(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour && a.wMinute == b.wMinute
        && a.wSecond == b.wSecond;
}

// What the program's date values do with the two conversions: fields to
// the double and back, valid only when the fields come back unchanged.
bool RoundTrips(SYSTEMTIME fields)
{
    double value = 0;
    SYSTEMTIME back{};
    // The order matters: a refused conversion ends the chain with false before the half-filled
    // back is compared.
    return SystemTimeToVariantTime(&fields, &value) && VariantTimeToSystemTime(value, &back) && SameFields(fields, back);
}

struct DateCase {
    const char* name;
    SYSTEMTIME fields;
    double value;
    int weekday;  // 0 is Sunday
};

class OleDate : public ::testing::TestWithParam<DateCase> {
public:
    friend void PrintTo(const DateCase& c, std::ostream* out) { *out << c.name; }
};

TEST_P(OleDate, FieldsAndValueConvertBothWays)
{
    const DateCase& c = GetParam();
    SYSTEMTIME fields = c.fields;
    // Far outside the calendar, so a conversion that reports success without writing its result
    // fails the next check.
    double value = -1e9;
    ASSERT_TRUE(SystemTimeToVariantTime(&fields, &value));
    // One second is about 1.2e-5 of a day, so this tolerance allows for floating-point error but
    // not for a wrong second.
    EXPECT_NEAR(value, c.value, 1e-9);

    SYSTEMTIME back{};
    // A leftover that the conversion has to overwrite with zero.
    back.wMilliseconds = 999;
    ASSERT_TRUE(VariantTimeToSystemTime(c.value, &back));
    EXPECT_TRUE(SameFields(back, c.fields)) << back.wYear << "-" << back.wMonth << "-" << back.wDay << " " << back.wHour
                                            << ":" << back.wMinute << ":" << back.wSecond;
    EXPECT_EQ(back.wDayOfWeek, c.weekday);
    EXPECT_EQ(back.wMilliseconds, 0);
}

INSTANTIATE_TEST_SUITE_P(OleAutomation, OleDate,
    ::testing::Values(DateCase{"DayZero", Fields(1899, 12, 30), 0.0, 6},
        DateCase{"NewYear1900Evening", Fields(1900, 1, 1, 18), 2.75, 1},
        DateCase{"BeforeDayZeroTimeCountsForward", Fields(1899, 12, 29, 6), -1.25, 5},
        DateCase{"LeapDayNoon", Fields(2008, 2, 29, 12), 39507.5, 5},
        DateCase{"FirstDay", Fields(100, 1, 1), -657434.0, 5},
        DateCase{"LastSecond", Fields(9999, 12, 31, 23, 59, 59), 2958465.0 + 86399.0 / 86400.0, 5}),
    nimbrel::test::NameOfCase());

struct RefusedCase {
    const char* name;
    SYSTEMTIME fields;
};

class OleDateRefused : public ::testing::TestWithParam<RefusedCase> {
public:
    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

// Each of these is either refused by the conversion or comes back as other
// fields: the round trip must call them invalid.
TEST_P(OleDateRefused, RoundTripDetectsIt)
{
    EXPECT_FALSE(RoundTrips(GetParam().fields));
}

// 29 February 2007 shows why the fields must be compared: it converts without an error but comes
// back as 1 March.
INSTANTIATE_TEST_SUITE_P(OleAutomation, OleDateRefused,
    ::testing::Values(RefusedCase{"NoLeapDay2007", Fields(2007, 2, 29)}, RefusedCase{"Year99", Fields(99, 12, 31)},
        RefusedCase{"Year10000", Fields(10000, 1, 1)}, RefusedCase{"Month13", Fields(2008, 13, 1)},
        RefusedCase{"Month0", Fields(2008, 0, 1)}, RefusedCase{"ThirtiethOfFebruary", Fields(2008, 2, 30)},
        RefusedCase{"Hour24", Fields(2008, 3, 1, 24)}, RefusedCase{"Minute60", Fields(2008, 3, 1, 10, 60)},
        RefusedCase{"PastTheLastDay", Fields(9999, 12, 32)}),
    nimbrel::test::NameOfCase());

TEST(OleDateConversion, OutOfRangeFieldsCarryIntoTheNextField)
{
    double leap = 0;
    double march = 0;
    SYSTEMTIME noLeapDay = Fields(2007, 2, 29);
    SYSTEMTIME firstOfMarch = Fields(2007, 3, 1);
    ASSERT_TRUE(SystemTimeToVariantTime(&noLeapDay, &leap));
    ASSERT_TRUE(SystemTimeToVariantTime(&firstOfMarch, &march));
    // Both are whole days at midnight, so the doubles can be compared exactly.
    EXPECT_EQ(leap, march);

    SYSTEMTIME hour24 = Fields(2008, 2, 28, 24);
    SYSTEMTIME back{};
    ASSERT_TRUE(SystemTimeToVariantTime(&hour24, &leap));
    ASSERT_TRUE(VariantTimeToSystemTime(leap, &back));
    // 2008 is a leap year, so 24:00 on 28 February is midnight on the 29th.
    EXPECT_TRUE(SameFields(back, Fields(2008, 2, 29)));

    SYSTEMTIME month13 = Fields(2008, 13, 1);
    // A month, unlike a day or an hour, is not carried over.
    EXPECT_FALSE(SystemTimeToVariantTime(&month13, &leap));
}

TEST(OleDateConversion, RoundsToTheSecond)
{
    SYSTEMTIME t{};
    ASSERT_TRUE(VariantTimeToSystemTime(0.5 + 0.4 / 86400, &t));
    EXPECT_TRUE(SameFields(t, Fields(1899, 12, 30, 12, 0, 0)));
    ASSERT_TRUE(VariantTimeToSystemTime(0.5 + 0.6 / 86400, &t));
    EXPECT_TRUE(SameFields(t, Fields(1899, 12, 30, 12, 0, 1)));
    // Just before midnight rounds into the next day, forwards in time also
    // where the whole days count backwards.
    ASSERT_TRUE(VariantTimeToSystemTime(39507.0 + 86399.6 / 86400, &t));
    EXPECT_TRUE(SameFields(t, Fields(2008, 3, 1)));
    // The whole part -1 is 29 December 1899 and the fraction is 23:59:59.6, which rounds up to
    // midnight on the 30th.
    ASSERT_TRUE(VariantTimeToSystemTime(-1.0 - 86399.6 / 86400, &t));
    EXPECT_TRUE(SameFields(t, Fields(1899, 12, 30)));
    // Milliseconds are not part of the value.
    SYSTEMTIME withMilliseconds = Fields(2008, 2, 29, 12);
    withMilliseconds.wMilliseconds = 900;
    double value = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&withMilliseconds, &value));
    EXPECT_EQ(value, 39507.5);
}

TEST(OleDateConversion, ValuesOutsideTheCalendarAreRefused)
{
    SYSTEMTIME t{};
    // One day before 1 January 100; the next value is one day after 31 December 9999.
    EXPECT_FALSE(VariantTimeToSystemTime(-657435.0, &t));
    EXPECT_FALSE(VariantTimeToSystemTime(2958466.0, &t));
    // Still inside the last day as a number, but rounding to the second would carry it into year
    // 10000.
    EXPECT_FALSE(VariantTimeToSystemTime(2958465.0 + 86399.6 / 86400, &t));
    // NaN compares false with both limits, so a plain test for too small or too large would let it
    // pass.
    EXPECT_FALSE(VariantTimeToSystemTime(std::nan(""), &t));
    EXPECT_FALSE(VariantTimeToSystemTime(INFINITY, &t));
    EXPECT_FALSE(VariantTimeToSystemTime(0.0, nullptr));
    double value = 0;
    EXPECT_FALSE(SystemTimeToVariantTime(nullptr, &value));
}

}  // namespace
