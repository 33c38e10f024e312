// Walking a folder newest first: what each record carries in the two column
// sets, recipients, the stop flag, deletion after a successful callback, and
// delivery times turned into the device's local time.
#include "MessagingTesting.h"

#include "device/Config.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// Seeds messages straight into the device's tables, walks a folder through Walk, which drives
// SmsStore::EnumerateFolder with a recording callback, and compares the copied records with what
// was seeded. Tests about deletion then read the folder again with FolderTexts, past the store
// under test. The fixture opens the store in SetUp, so a store that does not open fails the test
// before its body runs. Record indexes follow the seeded times, index 0 being the newest. The
// parameterised suite at the end reuses the fixture to check delivery times under different time
// zones.
class EnumerateTest : public MessagingTest {
protected:
    void SetUp() override { ASSERT_EQ(store_.Open(), S_OK); }

    // Three Inbox texts, a minute apart: "third" is the newest.
    std::vector<std::int64_t> SeedThree()
    {
        // A braced list is evaluated left to right, so the messages are stored in the order
        // written and the ids come back oldest first. The empty name of "third" is the case of a
        // sender without a name.
        return {Seed(SmsFolder::Inbox, u"+15550100101", u"Ann", u"first", UtcMicros(2026, 5, 4, 10, 0), true),
            Seed(SmsFolder::Inbox, u"+15550100102", u"Ben", u"second", UtcMicros(2026, 5, 4, 10, 1)),
            Seed(SmsFolder::Inbox, u"+15550100103", u"", u"third", UtcMicros(2026, 5, 4, 10, 2), true)};
    }

    // settings_ belongs to the base class and is therefore constructed before the store that takes
    // it.
    SmsStore store_{settings_};
};

TEST_F(EnumerateTest, EmptyFolderNeverCallsBack)
{
    for (bool headersOnly : {false, true}) {
        const auto walk = Walk(store_, SmsFolder::Inbox, headersOnly, true);
        EXPECT_EQ(walk.result, S_OK);
        EXPECT_TRUE(walk.records.empty());
    }
}

TEST_F(EnumerateTest, FullRecordsComeNewestFirstWithTextAndReadFlag)
{
    SeedThree();
    const auto walk = Walk(store_, SmsFolder::Inbox, false, false);
    ASSERT_EQ(walk.result, S_OK);
    EXPECT_TRUE(walk.contextUnchanged);
    ASSERT_EQ(walk.records.size(), 3u);
    const char16_t* texts[] = {u"third", u"second", u"first"};
    // The seeded flags read the same in both directions, so it is the texts, not these values,
    // that prove the order.
    const DWORD read[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(walk.records[i].folder, SmsFolder::Inbox);
        EXPECT_EQ(walk.records[i].text, texts[i]);
        EXPECT_EQ(walk.records[i].read, read[i]);
    }
    EXPECT_EQ(walk.records[1].senderName, u"Ben");
    EXPECT_EQ(walk.records[1].senderNumber, u"+15550100102");
    // A sender the contacts do not name has no name at all, not an empty one.
    EXPECT_EQ(walk.records[0].senderName, std::nullopt);
    EXPECT_EQ(walk.records[0].senderNumber, u"+15550100103");
    // Received texts have no recipient row.
    EXPECT_EQ(walk.records[0].recipientNumber, std::nullopt);
}

TEST_F(EnumerateTest, HeadersOnlyRecordsHaveNoTextAndAreNeverRead)
{
    SeedThree();
    const auto walk = Walk(store_, SmsFolder::Inbox, true, false);
    ASSERT_EQ(walk.result, S_OK);
    ASSERT_EQ(walk.records.size(), 3u);
    for (const auto& record : walk.records) {
        EXPECT_EQ(record.text, std::nullopt);
        // "first" and "third" were seeded as read, so 0 here means that a headers-only record does
        // not report the flag, not that the message is unread.
        EXPECT_EQ(record.read, 0u);
        EXPECT_TRUE(record.senderNumber.has_value());
    }
    EXPECT_EQ(walk.records[2].senderName, u"Ann");
}

TEST_F(EnumerateTest, StopAtTheFirstMessageEndsTheWalkAndDeletesOnlyIt)
{
    SeedThree();
    // The callback sets the stop flag for "third" but still returns S_OK, so that message counts
    // as handled and is deleted, while "second" is never handed out.
    const auto walk = Walk(store_, SmsFolder::Inbox, false, true, {.stopAt = 0});
    EXPECT_EQ(walk.result, S_OK);
    ASSERT_EQ(walk.records.size(), 1u);
    EXPECT_EQ(walk.records[0].text, u"third");
    const auto left = FolderTexts(SmsFolder::Inbox);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].text, u"second");
}

TEST_F(EnumerateTest, FailingCallbackKeepsItsMessageAndTheWalkGoesOn)
{
    SeedThree();
    // The callback returns E_FAIL for "third" and leaves the stop flag at 0; the two older
    // messages succeed and are deleted.
    const auto walk = Walk(store_, SmsFolder::Inbox, false, true, {.failAt = 0});
    // The callback's error is not the walk's.
    EXPECT_EQ(walk.result, S_OK);
    // All three must be seen: removing "second" may not make the walk skip "first".
    ASSERT_EQ(walk.records.size(), 3u);
    EXPECT_EQ(walk.records[1].text, u"second");
    const auto left = FolderTexts(SmsFolder::Inbox);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].text, u"third");
}

TEST_F(EnumerateTest, WithoutDeleteAfterEveryMessageStays)
{
    SeedThree();
    EXPECT_EQ(Walk(store_, SmsFolder::Inbox, true, false).records.size(), 3u);
    EXPECT_EQ(FolderTexts(SmsFolder::Inbox).size(), 3u);
}

TEST_F(EnumerateTest, TheLastRecipientRowWinsAndAMessageWithoutOneHasNone)
{
    // Seeding stores Ann as the first recipient row and Ben's row is added after it, so Ben's is
    // the last.
    const auto twoRecipients = Seed(SmsFolder::Sent, u"+15550100101", u"Ann", u"to two", UtcMicros(2026, 5, 4, 9, 0));
    AddRecipient(twoRecipients, u"+15550100102", u"Ben");
    const auto noRecipient = Seed(SmsFolder::Sent, u"+15550100103", u"Cleo", u"to none", UtcMicros(2026, 5, 4, 9, 5));
    RemoveRecipients(noRecipient);

    const auto walk = Walk(store_, SmsFolder::Sent, true, false);
    ASSERT_EQ(walk.result, S_OK);
    ASSERT_EQ(walk.records.size(), 2u);
    // Index 0 is the 9:05 message, the newer one, whose recipient rows were removed.
    EXPECT_EQ(walk.records[0].recipientName, std::nullopt);
    EXPECT_EQ(walk.records[0].recipientNumber, std::nullopt);
    EXPECT_EQ(walk.records[1].recipientName, u"Ben");
    EXPECT_EQ(walk.records[1].recipientNumber, u"+15550100102");
}

TEST_F(EnumerateTest, KindOutsideTheThreeFoldersIsRefused)
{
    SeedThree();
    // The two large values have the top bit set: compared as signed numbers they would be negative
    // and pass a check against an upper bound alone.
    for (DWORD kind : {3u, 0x80000000u, 0xFFFFFFFFu}) {
        const auto walk = Walk(store_, static_cast<SmsFolder>(kind), false, true);
        EXPECT_EQ(walk.result, E_INVALIDARG) << kind;
        EXPECT_TRUE(walk.records.empty());
    }
    // Called directly, because Walk has no way to pass a null callback.
    EXPECT_EQ(store_.EnumerateFolder(SmsFolder::Inbox, nullptr, false, true, nullptr), E_INVALIDARG);
    // The refused calls all asked for deletion, so three remaining messages show that a refusal
    // removes nothing.
    EXPECT_EQ(FolderTexts(SmsFolder::Inbox).size(), 3u);
}

// The expected time is filled in SYSTEMTIME's member order, with the weekday third and counted
// from Sunday as 0: {2027, 1, 5, 1, ...} is Friday, 1 January 2027.
struct LocalTimeCase {
    std::string name;
    const char* zone;
    std::int64_t utc;
    SYSTEMTIME local;  // year, month, weekday, day, hour, minute, second, ms
};

class LocalTimeTest : public EnumerateTest, public ::testing::WithParamInterface<LocalTimeCase> {};

TEST_P(LocalTimeTest, DeliveryTimeIsTheDevicesLocalTime)
{
    // SetUp has already opened the store, so the walk has to use a zone that was set after Open.
    device::SetConfig("timezone", GetParam().zone);
    Seed(SmsFolder::Inbox, u"+15550100101", u"Ann", u"happy new year", GetParam().utc);
    const auto walk = Walk(store_, SmsFolder::Inbox, true, false);
    ASSERT_EQ(walk.records.size(), 1u);
    const SYSTEMTIME& got = walk.records[0].time;
    const SYSTEMTIME& want = GetParam().local;
    // Compared field by field, so that a failure names the part that is wrong; the milliseconds
    // are not compared.
    EXPECT_EQ(got.wYear, want.wYear);
    EXPECT_EQ(got.wMonth, want.wMonth);
    EXPECT_EQ(got.wDay, want.wDay);
    EXPECT_EQ(got.wDayOfWeek, want.wDayOfWeek);
    EXPECT_EQ(got.wHour, want.wHour);
    EXPECT_EQ(got.wMinute, want.wMinute);
    EXPECT_EQ(got.wSecond, want.wSecond);
}

// In POSIX zone strings the number is what must be added to local time to reach UTC, so "CET-1"
// lies an hour ahead and "EST5" five hours behind.
INSTANTIATE_TEST_SUITE_P(Cases, LocalTimeTest,
    ::testing::Values(
        // 31 December 2026 23:30 UTC is Friday 1 January 2027 00:30 at UTC+1.
        LocalTimeCase{"NewYearAtUtcPlusOne", "CET-1", UtcMicros(2026, 12, 31, 23, 30), {2027, 1, 5, 1, 0, 30, 0, 0}},
        LocalTimeCase{"UtcUnchanged", "UTC0", UtcMicros(2026, 12, 31, 23, 30, 15), {2026, 12, 4, 31, 23, 30, 15, 0}},
        // West of Greenwich the date goes back: 00:10 UTC on 1 March is 28
        // February (2027 is no leap year) at UTC-5.
        LocalTimeCase{"BackAcrossMonthEnd", "EST5", UtcMicros(2027, 3, 1, 0, 10), {2027, 2, 0, 28, 19, 10, 0, 0}}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
