// SYSTEMTIME <-> FILETIME: the calendar, its limits and impossible fields.
#include <gtest/gtest.h>

#include "TimeText.h"
#include "support/CaseName.h"
#include "windows.h"

namespace nimbrel::test {
namespace {

// One row of the calendar table. The text in fields is parsed by Fields(). A row with valid ==
// false ends the test before ticks and weekday are read, so those rows carry 0 in both.
struct FieldsCase {
    std::string name;
    const char* fields;
    bool valid;
    // 100 ns steps since 1601-01-01. The 1970 row is 134774 days * 86400 s * 10,000,000 =
    // 116444736000000000.
    ULONGLONG ticks;
    // 0 is Sunday and 6 is Saturday, so 1601-01-01, a Monday, gives 1.
    WORD weekday;
};

class SystemTimeToFileTimeCases : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(SystemTimeToFileTimeCases, ConvertsRealDatesAndRefusesImpossibleOnes)
{
    const FieldsCase& c = GetParam();
    SYSTEMTIME fields = Fields(c.fields);
    fields.wDayOfWeek = 9;  // the weekday given is ignored
    // A non-zero start value, so the expected 0 of FirstDay1601 proves that the call wrote both
    // halves.
    FILETIME fileTime{0xAAAAAAAA, 0xAAAAAAAA};
    // Cleared so that the error checked below must come from this call and not from an earlier
    // one.
    SetLastError(0);
    const BOOL ok = SystemTimeToFileTime(&fields, &fileTime);
    if (!c.valid) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(Ticks(fileTime), c.ticks);

    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &back));
    // Text() shows whole seconds, so the milliseconds need their own comparison.
    EXPECT_EQ(Text(back), Text(fields));
    EXPECT_EQ(back.wMilliseconds, fields.wMilliseconds);
    // Checked against the row and not against fields, whose weekday was overwritten with 9.
    EXPECT_EQ(back.wDayOfWeek, c.weekday);
}

// The valid rows include both ends of the range: tick 0, and the last millisecond of 30827, which
// still lies below 2^63. 1900 has no February 29 because a century year is a leap year only when
// 400 divides it. Each invalid time row has one field just past its limit, such as hour 24 or
// millisecond 1000.
INSTANTIATE_TEST_SUITE_P(Calendar, SystemTimeToFileTimeCases,
                         ::testing::Values(FieldsCase{"FirstDay1601", "1601-01-01 00:00:00", true, 0, 1},
                                           FieldsCase{"UnixEpoch", "1970-01-01 00:00:00", true,
                                                      116444736000000000ULL, 4},
                                           FieldsCase{"LeapDay2008", "2008-02-29 12:00:00", true,
                                                      128487600000000000ULL, 5},
                                           FieldsCase{"LastDay30827", "30827-12-31 23:59:59.999", true,
                                                      9223149887999990000ULL, 5},
                                           FieldsCase{"Feb29In2007", "2007-02-29 00:00:00", false, 0, 0},
                                           FieldsCase{"Feb29In1900", "1900-02-29 00:00:00", false, 0, 0},
                                           FieldsCase{"April31", "2025-04-31 00:00:00", false, 0, 0},
                                           FieldsCase{"Month0", "2025-00-10 00:00:00", false, 0, 0},
                                           FieldsCase{"Month13", "2025-13-10 00:00:00", false, 0, 0},
                                           FieldsCase{"Day0", "2025-01-00 00:00:00", false, 0, 0},
                                           FieldsCase{"Hour24", "2025-01-10 24:00:00", false, 0, 0},
                                           FieldsCase{"Minute60", "2025-01-10 10:60:00", false, 0, 0},
                                           FieldsCase{"Second60", "2025-01-10 10:00:60", false, 0, 0},
                                           FieldsCase{"Millisecond1000", "2025-01-10 10:00:00.1000", false, 0, 0},
                                           FieldsCase{"Year1600", "1600-12-31 23:59:59", false, 0, 0},
                                           FieldsCase{"Year30828", "30828-01-01 00:00:00", false, 0, 0}),
                         NameOfCase());

TEST(FileTime, TicksBelowAMillisecondAreDroppedAndTheUpperHalfIsRefused)
{
    // 12,345,678 ticks are 1 s and 2,345,678 ticks. At 10,000 ticks a millisecond that leaves 234
    // ms, and the remaining 5,678 ticks are cut off, not rounded up.
    FILETIME fileTime = FileTime(116444736000000000ULL + 12'345'678ULL);  // 1.2345678 s after 1970
    SYSTEMTIME fields{};
    ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &fields));
    EXPECT_EQ(Text(fields), "1970-01-01 00:00:01");
    EXPECT_EQ(fields.wMilliseconds, 234);

    // 2^63 is the smallest value with the top bit set.
    fileTime = FileTime(0x8000000000000000ULL);
    SetLastError(0);
    EXPECT_FALSE(FileTimeToSystemTime(&fileTime, &fields));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SystemTimeToFileTime(nullptr, &fileTime));
}

TEST(FileTime, CompareFileTimeOrdersByBothHalves)
{
    // The low halves run against the order: all ones in the earlier time, zero in the later one.
    // Comparing them first would turn the result round.
    const FILETIME early = FileTime(0x00000001FFFFFFFFULL);
    const FILETIME late = FileTime(0x0000000200000000ULL);
    EXPECT_EQ(CompareFileTime(&early, &late), -1);
    EXPECT_EQ(CompareFileTime(&late, &early), 1);
    EXPECT_EQ(CompareFileTime(&late, &late), 0);
}

}  // namespace
}  // namespace nimbrel::test
