// The statistics engine over small folders with known counts: the range's
// bounds in the device's time zone, names merged without regard to letter
// case, Sent texts counted by recipient, texts without a name counted
// nowhere, the tops and their ties, and the day count and the average.
#include "statistics/MessageStatistics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StatisticsTesting.h"
#include "device/Database.h"
#include "mapi/Schema.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// Wednesday, 13 May 2026, 15:00 local time: the default range runs from
// Thursday 7 May 00:00:00 to Wednesday 13 May 23:59:59.
constexpr LocalTime Now{2026, 5, 13, 15, 0, 0};

// Fields that form no real date give an invalid DateTime, which the test with 30 February relies
// on.
DateTime At(const LocalTime& time)
{
    return DateTime(time.year, time.month, time.day, time.hour, time.minute, time.second);
}

// A time that cannot be converted is reported as a failure, but the test goes on.
LocalTime LocalOf(const DateTime& time)
{
    SYSTEMTIME fields{};
    EXPECT_TRUE(time.GetAsSystemTime(fields));
    return {fields.wYear, fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond};
}

// Used as EXPECT_TRUE(a == b): GoogleTest's EXPECT_EQ finds operators through the type's own
// namespace, and that lookup does not reach into this unnamed one.
bool operator==(const LocalTime& a, const LocalTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

// A std::u16string must not be built from a null pointer. The substitute lets a missing label or
// top fail as a readable mismatch.
std::u16string Text(LPCWSTR text)
{
    return text ? std::u16string(text) : std::u16string(u"(none)");
}

// A table as (label, count) pairs, in table order.
std::vector<std::pair<std::u16string, DWORD>> Rows(const std::vector<StatisticsEntry>* table)
{
    // The table is dereferenced unchecked, so this is for the indexes 0 to 2 only; any index
    // without a table, such as 3, gives null.
    std::vector<std::pair<std::u16string, DWORD>> rows;
    for (const auto& entry : *table)
        rows.emplace_back(Text(entry.label.get()), entry.count);
    return rows;
}

// The counts of a table, in table order.
std::vector<DWORD> Counts(const std::vector<StatisticsEntry>* table)
{
    std::vector<DWORD> counts;
    for (const auto& entry : *table)
        counts.push_back(entry.count);
    return counts;
}

// The labels are deliberately not loaded here. Each test calls Load when it needs them, since one
// test checks what happens without them and another makes the loading fail.
class StatisticsTest : public MessagingTest {
protected:
    // Made after the device is prepared: the default range reads its clock.
    StatisticsTest()
    {
        PrepareDevice(Now);
        statistics_ = std::make_unique<MessageStatistics>(settings_);
    }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void Load() { ASSERT_EQ(statistics_->LoadLabels(), S_OK); }

    // Held by pointer because a plain member would be built before the constructor's body has
    // prepared the device.
    std::unique_ptr<MessageStatistics> statistics_;
};

// Both end days count: 7 to 13 May is seven days, not the six that subtracting the dates gives.
TEST_F(StatisticsTest, TheDefaultRangeIsTheLastSevenDaysIncludingToday)
{
    EXPECT_TRUE(LocalOf(statistics_->From()) == (LocalTime{2026, 5, 7, 0, 0, 0}));
    EXPECT_TRUE(LocalOf(statistics_->To()) == (LocalTime{2026, 5, 13, 23, 59, 59}));
    EXPECT_EQ(statistics_->DayCount(), 7);
}

// Table 0 holds the contacts, 1 the weekdays and 2 the hours. The labels are there before anything
// is computed, while the contacts appear only with a computation. The last hour wraps round to
// 12:00 AM.
TEST_F(StatisticsTest, LabelsAreTheLocaleWeekdaysFromSundayAndHourRanges)
{
    Load();
    const auto days = Rows(statistics_->Table(1));
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days.front().first, u"Sunday");
    EXPECT_EQ(days[1].first, u"Monday");
    EXPECT_EQ(days.back().first, u"Saturday");
    const auto hours = Rows(statistics_->Table(2));
    ASSERT_EQ(hours.size(), 24u);
    EXPECT_EQ(hours[0].first, u"12:00 AM-1:00 AM");
    EXPECT_EQ(hours[13].first, u"1:00 PM-2:00 PM");
    EXPECT_EQ(hours[23].first, u"11:00 PM-12:00 AM");
    EXPECT_TRUE(statistics_->Table(0)->empty());
    EXPECT_EQ(statistics_->Table(3), nullptr);
}

// Both bounds belong to the range: Ann's text falls on its last second and Cid's on its first. Of
// the eight Inbox texts, Zed is too new, Dan and Eve are too old and one has no name, which leaves
// four.
TEST_F(StatisticsTest, CountsTheTextsOfTheRangeByLocalWeekdayHourAndName)
{
    SeedAt(SmsFolder::Inbox, u"Zed", {2026, 5, 14, 8, 0, 0});      // after the range: skipped
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 13, 23, 59, 59});   // Wednesday, last second
    SeedAt(SmsFolder::Inbox, u"ANN", {2026, 5, 12, 9, 30, 0});     // Tuesday, the same contact
    SeedAt(SmsFolder::Inbox, u"Ben", {2026, 5, 10, 0, 0, 0});      // Sunday local, Saturday in UTC
    SeedAt(SmsFolder::Inbox, u"", {2026, 5, 9, 12, 0, 0});         // no name: counted nowhere
    SeedAt(SmsFolder::Inbox, u"Cid", {2026, 5, 7, 0, 0, 0});       // Thursday, first second
    SeedAt(SmsFolder::Inbox, u"Dan", {2026, 5, 6, 23, 59, 59});    // before the range: ends the walk
    SeedAt(SmsFolder::Inbox, u"Eve", {2026, 5, 1, 10, 0, 0});
    SeedAt(SmsFolder::Sent, u"Fay", {2026, 5, 12, 10, 0, 0});      // another folder
    Load();

    ASSERT_EQ(statistics_->Compute(SmsFolder::Inbox), S_OK);
    EXPECT_EQ(statistics_->Folder(), SmsFolder::Inbox);
    EXPECT_EQ(statistics_->Total(), 4u);
    // The newest spelling names the contact.
    EXPECT_EQ(Rows(statistics_->Table(0)),
        (std::vector<std::pair<std::u16string, DWORD>>{{u"Ann", 2}, {u"Ben", 1}, {u"Cid", 1}}));
    // From Sunday on: Ben on Sunday, ANN on Tuesday, Ann on Wednesday and Cid on Thursday.
    EXPECT_EQ(Counts(statistics_->Table(1)), (std::vector<DWORD>{1, 0, 1, 1, 1, 0, 0}));
    std::vector<DWORD> hours(24, 0);
    // Ben and Cid both wrote at midnight, which makes this the top hour; ANN is at 9 and Ann at
    // 23.
    hours[0] = 2;
    hours[9] = 1;
    hours[23] = 1;
    EXPECT_EQ(Counts(statistics_->Table(2)), hours);

    EXPECT_EQ(Text(statistics_->TopContact()), u"Ann");
    EXPECT_EQ(statistics_->TopContactCount(), 2u);
    // Four weekdays with one text each: Sunday comes first.
    EXPECT_EQ(Text(statistics_->TopDay()), u"Sunday");
    EXPECT_EQ(statistics_->TopDayCount(), 1u);
    EXPECT_EQ(Text(statistics_->TopHour()), u"12:00 AM-1:00 AM");
    EXPECT_EQ(statistics_->TopHourCount(), 2u);
}

// Ann's row stands before Ben's although Ben has more texts. The table is not sorted by count, so
// the top contact cannot simply be read from its first row.
TEST_F(StatisticsTest, SentTextsCountUnderTheirRecipient)
{
    SeedAt(SmsFolder::Sent, u"Ann", {2026, 5, 12, 10, 0, 0});
    SeedAt(SmsFolder::Sent, u"Ben", {2026, 5, 11, 10, 0, 0});
    SeedAt(SmsFolder::Sent, u"Ben", {2026, 5, 10, 10, 0, 0});
    SeedAt(SmsFolder::Inbox, u"Cid", {2026, 5, 12, 11, 0, 0});
    Load();

    ASSERT_EQ(statistics_->Compute(SmsFolder::Sent), S_OK);
    EXPECT_EQ(statistics_->Folder(), SmsFolder::Sent);
    EXPECT_EQ(statistics_->Total(), 3u);
    EXPECT_EQ(Rows(statistics_->Table(0)),
        (std::vector<std::pair<std::u16string, DWORD>>{{u"Ann", 1}, {u"Ben", 2}}));
    EXPECT_EQ(Text(statistics_->TopContact()), u"Ben");

    // Back to the Inbox: everything is counted afresh.
    ASSERT_EQ(statistics_->Compute(SmsFolder::Inbox), S_OK);
    EXPECT_EQ(statistics_->Total(), 1u);
    EXPECT_EQ(Rows(statistics_->Table(0)), (std::vector<std::pair<std::u16string, DWORD>>{{u"Cid", 1}}));
    // The three Sent texts were all at 10 o'clock, so counts carried over from the previous
    // computation would show here as 3.
    EXPECT_EQ(Counts(statistics_->Table(2))[10], 0u);
}

struct EmptyCase {
    std::string name;
    std::vector<LocalTime> texts;
    LocalTime start;
    LocalTime end;
};

class EmptyResultTest : public StatisticsTest, public ::testing::WithParamInterface<EmptyCase> {};

// An empty result is a success. The weekday and hour tables keep all their rows with zero counts,
// and the tops are null even though those rows have labels: a count of zero never makes a top.
TEST_P(EmptyResultTest, HasNoTotalNoCountsAndNoTops)
{
    for (const auto& time : GetParam().texts)
        SeedAt(SmsFolder::Inbox, u"Ann", time);
    Load();
    // The range is set after loading and before computing, replacing the default one that the
    // constructor took from the clock.
    statistics_->SetRange(At(GetParam().start), At(GetParam().end));
    ASSERT_EQ(statistics_->Compute(SmsFolder::Inbox), S_OK);
    EXPECT_EQ(statistics_->Total(), 0u);
    EXPECT_TRUE(statistics_->Table(0)->empty());
    EXPECT_EQ(Counts(statistics_->Table(1)), std::vector<DWORD>(7, 0));
    EXPECT_EQ(Counts(statistics_->Table(2)), std::vector<DWORD>(24, 0));
    EXPECT_EQ(statistics_->TopContact(), nullptr);
    EXPECT_EQ(statistics_->TopDay(), nullptr);
    EXPECT_EQ(statistics_->TopHour(), nullptr);
    EXPECT_EQ(statistics_->TopContactCount() + statistics_->TopDayCount() + statistics_->TopHourCount(), 0u);
    EXPECT_EQ(statistics_->AveragePerDay(), 0u);
}

// The newer texts have to be passed over one by one, while the older one lies before the range
// from the outset. In the last case 12 May lies between the two bounds, but with the end first no
// text is inside.
INSTANTIATE_TEST_SUITE_P(Cases, EmptyResultTest,
    ::testing::Values(EmptyCase{"empty folder", {}, {2026, 5, 7, 0, 0, 0}, {2026, 5, 13, 0, 0, 0}},
        EmptyCase{"all texts newer", {{2026, 5, 13, 8, 0, 0}, {2026, 5, 12, 8, 0, 0}}, {2026, 4, 1, 0, 0, 0},
            {2026, 4, 30, 0, 0, 0}},
        EmptyCase{"all texts older", {{2026, 3, 13, 8, 0, 0}}, {2026, 4, 1, 0, 0, 0}, {2026, 4, 30, 0, 0, 0}},
        EmptyCase{"end before start", {{2026, 5, 12, 8, 0, 0}}, {2026, 5, 13, 0, 0, 0}, {2026, 5, 11, 0, 0, 0}}),
    NameOfCase());

// The number of texts stored and the number expected to count are separate, because a reversed
// range leaves stored texts out. The day count is signed, as such a range can bring it below zero.
struct DaysCase {
    std::string name;
    LocalTime start;
    LocalTime end;
    int texts;  // on the start day at noon
    DWORD counted;
    LONG dayCount;
    DWORD average;
};

class DayCountTest : public StatisticsTest, public ::testing::WithParamInterface<DaysCase> {};

TEST_P(DayCountTest, CountsCalendarDaysAndDropsTheFractionOfTheAverage)
{
    const auto& c = GetParam();
    // The texts lie a minute apart from noon on, and the remainder keeps the minute valid for any
    // number of them.
    for (int i = 0; i < c.texts; ++i)
        SeedAt(SmsFolder::Inbox, u"Ann", {c.start.year, c.start.month, c.start.day, 12, i % 60, 0});
    Load();
    statistics_->SetRange(At(c.start), At(c.end));
    ASSERT_EQ(statistics_->Compute(SmsFolder::Inbox), S_OK);
    EXPECT_EQ(statistics_->Total(), c.counted);
    EXPECT_EQ(statistics_->DayCount(), c.dayCount);
    EXPECT_EQ(statistics_->AveragePerDay(), c.average);
}

// The day counts match the whole days between the bounds, the fraction dropped towards zero, plus
// one. From 7 May 00:00:00 to 13 May 23:59:59 is 6 days and a fraction, so 7. From 13 May back to
// 6 May 23:59:59 is minus 6 days and one second, so -5. The average is an integer division: 20 / 7
// gives 2 and 5 / 7 gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, DayCountTest,
    ::testing::Values(
        // The times of day do not matter: the range covers whole days.
        DaysCase{"one day", {2026, 5, 13, 18, 0, 0}, {2026, 5, 13, 6, 0, 0}, 3, 3, 1, 3},
        DaysCase{"five in seven days", {2026, 5, 7, 0, 0, 0}, {2026, 5, 13, 0, 0, 0}, 5, 5, 7, 0},
        DaysCase{"seven in seven days", {2026, 5, 7, 0, 0, 0}, {2026, 5, 13, 0, 0, 0}, 7, 7, 7, 1},
        DaysCase{"twenty in seven days", {2026, 5, 7, 0, 0, 0}, {2026, 5, 13, 0, 0, 0}, 20, 20, 7, 2},
        DaysCase{"across the new year", {2025, 12, 31, 0, 0, 0}, {2026, 1, 1, 0, 0, 0}, 4, 4, 2, 2},
        DaysCase{"leap February", {2028, 2, 1, 0, 0, 0}, {2028, 2, 29, 0, 0, 0}, 0, 0, 29, 0},
        // An end the day before the start lies one second before it: the
        // rounding to whole days makes that one day, with nothing in it.
        DaysCase{"end a day before start", {2026, 5, 13, 0, 0, 0}, {2026, 5, 12, 0, 0, 0}, 2, 0, 1, 0},
        // No day at all: the average is 0 rather than a division by zero.
        DaysCase{"end two days before start", {2026, 5, 13, 0, 0, 0}, {2026, 5, 11, 0, 0, 0}, 2, 0, 0, 0},
        DaysCase{"end a week before start", {2026, 5, 13, 0, 0, 0}, {2026, 5, 6, 0, 0, 0}, 2, 0, -5, 0}),
    NameOfCase());

// The bounds change at once, widened to whole days: 13:14:15 becomes 00:00:00 and 1:02:03 becomes
// 23:59:59. Until Compute runs again, the range and the results describe different periods, so a
// caller has to recompute before showing them together.
TEST_F(StatisticsTest, SetRangeKeepsTheResultsUntilTheNextComputation)
{
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 12, 9, 0, 0});
    Load();
    ASSERT_EQ(statistics_->Compute(SmsFolder::Inbox), S_OK);
    statistics_->SetRange(At({2026, 5, 1, 13, 14, 15}), At({2026, 5, 2, 1, 2, 3}));
    EXPECT_TRUE(LocalOf(statistics_->From()) == (LocalTime{2026, 5, 1, 0, 0, 0}));
    EXPECT_TRUE(LocalOf(statistics_->To()) == (LocalTime{2026, 5, 2, 23, 59, 59}));
    EXPECT_EQ(statistics_->Total(), 1u);
    EXPECT_EQ(Text(statistics_->TopContact()), u"Ann");

    ASSERT_EQ(statistics_->Compute(SmsFolder::Inbox), S_OK);
    EXPECT_EQ(statistics_->Total(), 0u);
    EXPECT_EQ(statistics_->TopContact(), nullptr);
}

// 30 February does not exist, so the start is invalid while the end is a normal date. One bad
// bound is enough to count nothing, and Compute still succeeds, so its result does not reveal the
// bad range.
TEST_F(StatisticsTest, AnInvalidBoundCountsNothing)
{
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 12, 9, 0, 0});
    Load();
    statistics_->SetRange(DateTime(2026, 2, 30, 0, 0, 0), At(Now));
    EXPECT_FALSE(statistics_->From().IsValid());
    ASSERT_EQ(statistics_->Compute(SmsFolder::Inbox), S_OK);
    EXPECT_EQ(statistics_->Total(), 0u);
    EXPECT_EQ(statistics_->DayCount(), 0);
    EXPECT_EQ(statistics_->AveragePerDay(), 0u);
}

// LoadLabels has to come before Compute. Without it the call fails and the total stays 0 although
// a matching text is stored.
TEST_F(StatisticsTest, NothingIsCountedBeforeTheLabelsAreLoaded)
{
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 12, 9, 0, 0});
    EXPECT_EQ(statistics_->Compute(SmsFolder::Inbox), E_FAIL);
    EXPECT_EQ(statistics_->Total(), 0u);
}

// The labels do not depend on the store and must survive its failure, with all 7 weekdays and 24
// hours in place. A later Compute fails as well, so having labels is no sign that counting will
// work.
TEST_F(StatisticsTest, AStoreThatCannotBeOpenedFailsTheLoadButKeepsTheLabels)
{
    // The schema has to exist first, otherwise the update below would have no table and no row to
    // rename. With the name changed, the store is no longer found under "SMS".
    mapi::EnsureStoreSchema();
    device::Execute("UPDATE mapi_store SET name = 'Texts' WHERE name = 'SMS'");
    EXPECT_EQ(statistics_->LoadLabels(), MAPI_E_NOT_FOUND);
    EXPECT_EQ(statistics_->Table(1)->size(), 7u);
    EXPECT_EQ(statistics_->Table(2)->size(), 24u);
    EXPECT_TRUE(FAILED(statistics_->Compute(SmsFolder::Inbox)));
}

}  // namespace
}  // namespace nimbrel::test
