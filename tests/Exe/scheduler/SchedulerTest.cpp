// The scheduler: which text is due at a wake-up (the current minute, ten
// seconds of grace), which one the wake-up is registered for, and a whole
// scheduled run that sends the due text and moves the registration on.
#include "scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SchedulerTesting.h"
#include "app/AppGlobals.h"
#include "scheduler/ScheduledMessage.h"
#include "scheduler/ScheduledMessageList.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// Each key names a separate subkey, so texts stored under different keys never overwrite one
// another within a test.
constexpr char16_t KeyA[] = u"{0A000000-0000-0000-0000-000000000001}";
constexpr char16_t KeyB[] = u"{0B000000-0000-0000-0000-000000000002}";
constexpr char16_t KeyC[] = u"{0C000000-0000-0000-0000-000000000003}";

// The sending time most cases are built around. As nothing adds milliseconds, clock and stored
// time can meet on exactly the same second.
constexpr LocalTime Noon{2030, 1, 15, 12, 0, 0};

// The second is compared along with the minute, so a wake-up registered a few seconds off fails.
// The weekday and the milliseconds of the SYSTEMTIME are left out, because LocalTime has no such
// fields.
bool SameMinute(const SYSTEMTIME& time, const LocalTime& expected)
{
    return time.wYear == expected.year && time.wMonth == expected.month && time.wDay == expected.day &&
           time.wHour == expected.hour && time.wMinute == expected.minute && time.wSecond == expected.second;
}

struct DueCase {
    std::string name;
    LocalTime now;
    bool due;
};

// GoogleTest finds this overload through the parameter's type and prints the case name in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const DueCase& c, std::ostream* out)
{
    *out << c.name;
}

class DueTest : public SchedulerTesting, public ::testing::WithParamInterface<DueCase> {};

// The stored text is the same in each case and only the clock differs. The list goes in without a
// Reload, so the lookup itself has to work on a list the test has not filled.
TEST_P(DueTest, TheTextOfNoonIsDueOnlyWithinItsGrace)
{
    StoreScheduled(KeyA, u"Lunch?", DateValue(Noon), ContactBytes({7}));
    SetLocalClock(GetParam().now);
    ScheduledMessageList list;
    ScheduledMessage* due = nullptr;
    const HRESULT result = FindDueMessage(list, &due);
    // Nothing due is reported as E_FAIL, not as a success with an empty result, and the caller's
    // pointer stays null. Returning here keeps the null pointer from being dereferenced further
    // down.
    if (!GetParam().due) {
        EXPECT_EQ(result, E_FAIL);
        EXPECT_EQ(due, nullptr);
        return;
    }
    ASSERT_EQ(result, S_OK);
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(std::u16string(due->KeyName()), KeyA);
}

// The grace reaches only forward from the sending time. At 12:00:10 the text is exactly 10 seconds
// old and still due, at 12:00:12 it is not. At 11:59:59 it is just one second away, nearer than in
// the case of eight seconds late, yet not due, since that second belongs to another minute.
INSTANTIATE_TEST_SUITE_P(WakeUps, DueTest,
    ::testing::Values(DueCase{"on the second", Noon, true}, DueCase{"eight seconds late", {2030, 1, 15, 12, 0, 8}, true},
        DueCase{"ten seconds late", {2030, 1, 15, 12, 0, 10}, true},
        DueCase{"twelve seconds late", {2030, 1, 15, 12, 0, 12}, false},
        DueCase{"a minute early", {2030, 1, 15, 11, 59, 0}, false},
        DueCase{"a second early", {2030, 1, 15, 11, 59, 59}, false}),
    NameOfCase());

TEST_F(SchedulerTesting, NothingStoredIsNothingDue)
{
    SetLocalClock(Noon);
    ScheduledMessageList list;
    ScheduledMessage* due = nullptr;
    EXPECT_EQ(FindDueMessage(list, &due), E_FAIL);
}

// IsPast reads the clock at each call, so the same message changes its answer as the clock is
// moved. The second argument grants the grace: at 12:00:01 the text is 1 second old, past without
// the grace but not with it; at 12:00:11 it is 11 seconds old and past either way.
TEST_F(SchedulerTesting, PastMeansBehindTheCurrentSecondOrBeyondTheGrace)
{
    StoreScheduled(KeyA, u"Lunch?", DateValue(Noon), ContactBytes({7}));
    ScheduledMessageList list;
    list.Reload();
    ASSERT_EQ(list.Count(), 1u);
    const ScheduledMessage& message = list.At(0);

    SetLocalClock(Noon);
    EXPECT_FALSE(IsPast(message, false)) << "due this very second";
    SetLocalClock({2030, 1, 15, 12, 0, 1});
    EXPECT_TRUE(IsPast(message, false));
    EXPECT_FALSE(IsPast(message, true));
    SetLocalClock({2030, 1, 15, 12, 0, 11});
    EXPECT_TRUE(IsPast(message, true));
}

// The text of 11:00 has the smallest time of all and would win if past texts were not passed over.
// The one of 14:00 must lose to the two of 13:00.
TEST_F(SchedulerTesting, TheEarliestPendingTextIsTheFirstInListOrderAmongEqualTimes)
{
    StoreScheduled(KeyA, u"later", DateValue({2030, 1, 15, 14, 0, 0}), ContactBytes({7}));
    StoreScheduled(KeyB, u"first of two", DateValue({2030, 1, 15, 13, 0, 0}), ContactBytes({7}));
    StoreScheduled(KeyC, u"second of two", DateValue({2030, 1, 15, 13, 0, 0}), ContactBytes({7}));
    StoreScheduled(u"{0D000000-0000-0000-0000-000000000004}", u"past", DateValue({2030, 1, 15, 11, 0, 0}),
        ContactBytes({7}));
    SetLocalClock(Noon);
    ScheduledMessageList list;
    list.Reload();
    ASSERT_EQ(list.Count(), 4u);
    // Which of the two equal texts comes first is read from the loaded list, so the test does not
    // depend on the order in which the registry hands out the keys.
    std::u16string firstOfTwo;
    for (std::size_t i = 0; i < list.Count() && firstOfTwo.empty(); ++i) {
        // Comparing doubles for equality is sound here: both values come from DateValue with the
        // same fields and are stored as raw bytes, so no rounding comes between them.
        if (list.At(i).Time().Value() == DateValue({2030, 1, 15, 13, 0, 0}))
            firstOfTwo = list.At(i).KeyName();
    }
    ScheduledMessage* found = nullptr;
    ASSERT_EQ(FindEarliestPending(list, false, &found), S_OK);
    EXPECT_EQ(std::u16string(found->KeyName()), firstOfTwo);
}

// One list object serves the whole test while texts are added behind its back. Each
// ScheduleNextWakeUp must therefore take up the stored texts anew, and having nothing to register
// is still S_OK.
TEST_F(SchedulerTesting, TheWakeUpIsForTheEarliestTextAheadAndGoesWithTheLast)
{
    SetLocalClock(Noon);
    ScheduledMessageList list;
    EXPECT_EQ(ScheduleNextWakeUp(list), S_OK);
    EXPECT_FALSE(RegisteredWakeUp()) << "nothing stored";

    StoreScheduled(KeyA, u"past", DateValue({2030, 1, 15, 11, 0, 0}), ContactBytes({7}));
    EXPECT_EQ(ScheduleNextWakeUp(list), S_OK);
    EXPECT_FALSE(RegisteredWakeUp()) << "only a past text";

    // The evening text is stored before the afternoon one, so taking the first pending text,
    // without comparing times, would register 19:30 and fail.
    StoreScheduled(KeyB, u"evening", DateValue({2030, 1, 15, 19, 30, 0}), ContactBytes({7}));
    StoreScheduled(KeyC, u"afternoon", DateValue({2030, 1, 15, 15, 45, 0}), ContactBytes({7}));
    EXPECT_EQ(ScheduleNextWakeUp(list), S_OK);
    const auto registered = RegisteredWakeUp();
    ASSERT_TRUE(registered);
    EXPECT_TRUE(SameMinute(*registered, {2030, 1, 15, 15, 45, 0}));

    // At 20:00 both 15:45 and 19:30 are behind the clock. The registration made above has to be
    // removed, not merely left unreplaced.
    SetLocalClock({2030, 1, 15, 20, 0, 0});
    EXPECT_EQ(ScheduleNextWakeUp(list), S_OK);
    EXPECT_FALSE(RegisteredWakeUp()) << "every text is past now";
}

TEST_F(SchedulerTesting, ATimeOutsideTheCalendarHoldsBackNoOtherWakeUp)
{
    SetLocalClock(Noon);
    // OLE Automation dates end with the year 9999, at about 2.96 million days, so 1e12 cannot be
    // turned into calendar fields. The bad text must neither fail the call nor keep the evening
    // text from being registered.
    StoreScheduled(KeyA, u"broken", 1e12, ContactBytes({7}));
    StoreScheduled(KeyB, u"evening", DateValue({2030, 1, 15, 19, 30, 0}), ContactBytes({7}));
    ScheduledMessageList list;
    EXPECT_EQ(ScheduleNextWakeUp(list), S_OK);
    const auto registered = RegisteredWakeUp();
    ASSERT_TRUE(registered);
    EXPECT_TRUE(SameMinute(*registered, {2030, 1, 15, 19, 30, 0}));
}

// A whole run on a running clock: the pause between sending and registering
// takes real time, which puts the text just sent behind the clock.
// COM is initialised as the program's start-up does, for the contacts
// application.
class ScheduledRunTest : public SchedulerTesting {
protected:
    void SetUp() override
    {
        SchedulerTesting::SetUp();
        // SUCCEEDED also accepts S_FALSE, which COM returns when the thread is already
        // initialised; that result needs its CoUninitialize just the same.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    }
    // App is shared by the tests of the process, so both flags are put back here and cannot carry
    // over into the next test. The base class comes last, mirroring SetUp.
    void TearDown() override
    {
        CoUninitialize();
        App.RunHidden = false;
        App.MainWindow.Settings.AutoExit = FALSE;
        SchedulerTesting::TearDown();
    }
};

TEST_F(ScheduledRunTest, SendsTheDueTextToEveryKnownRecipientAndMovesTheWakeUpOn)
{
    const DWORD anna = AddMobileContact(u"Anna Berg", u"+15550100106");
    const DWORD bo = AddMobileContact(u"Bo Lind", u"+15550100101");
    // No contact is added under this id. It stands between two known ones below, so the run has to
    // carry on after the unknown recipient and not stop there.
    const DWORD gone = 4242;
    StoreScheduled(KeyA, u"Dinner at 8?", DateValue(Noon), ContactBytes({anna, gone, bo}));
    StoreScheduled(KeyB, u"Tomorrow's text", DateValue({2030, 1, 16, 8, 0, 0}), ContactBytes({anna}));
    // Two seconds after noon lies within the grace, so the noon text is due. The texts then go out
    // in the order of the stored ids, Anna before Bo.
    SetLocalClock({2030, 1, 15, 12, 0, 2}, false);

    EXPECT_EQ(ProcessScheduledRun(), S_OK);

    const auto sent = SentTexts();
    ASSERT_EQ(sent.size(), 2u) << "the contact that no longer exists is skipped";
    EXPECT_EQ(sent[0].number, u"+15550100106");
    EXPECT_EQ(sent[0].text, u"Dinner at 8?");
    EXPECT_EQ(sent[1].number, u"+15550100101");
    const auto registered = RegisteredWakeUp();
    ASSERT_TRUE(registered);
    EXPECT_TRUE(SameMinute(*registered, {2030, 1, 16, 8, 0, 0}));
    EXPECT_EQ(StoredKeyNames().size(), 2u) << "a sent text stays stored";
}

TEST_F(ScheduledRunTest, ATextWithoutRecipientsSendsNothingAndStillMovesTheWakeUpOn)
{
    // The Contacts value is written with no bytes, which differs from a missing value. The run
    // still counts as successful, because a text was due.
    StoreScheduled(KeyA, u"To nobody", DateValue(Noon), ContactBytes({}));
    StoreScheduled(KeyB, u"Later", DateValue({2030, 1, 15, 13, 0, 0}), ContactBytes({7}));
    // With the clock frozen at 12:00:00 the noon text would not yet be past, as IsPast shows for
    // the very second, and could be registered again in place of the one at 13:00.
    SetLocalClock(Noon, false);

    EXPECT_EQ(ProcessScheduledRun(), S_OK);
    EXPECT_TRUE(SentTexts().empty());
    const auto registered = RegisteredWakeUp();
    ASSERT_TRUE(registered);
    EXPECT_TRUE(SameMinute(*registered, {2030, 1, 15, 13, 0, 0}));
}

// At 12 seconds the grace is over, so the run ends with the lookup's E_FAIL. The only text is
// past, which leaves nothing to register. The frozen clock does no harm, as no text has to fall
// behind it during the run.
TEST_F(ScheduledRunTest, ALateWakeUpSendsNothingAndRegistersNothing)
{
    const DWORD anna = AddMobileContact(u"Anna Berg", u"+15550100106");
    StoreScheduled(KeyA, u"Too late", DateValue(Noon), ContactBytes({anna}));
    SetLocalClock({2030, 1, 15, 12, 0, 12});

    EXPECT_EQ(ProcessScheduledRun(), E_FAIL);
    EXPECT_TRUE(SentTexts().empty());
    EXPECT_FALSE(RegisteredWakeUp());
}

}  // namespace
}  // namespace nimbrel::test
