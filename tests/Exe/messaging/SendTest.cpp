// Sending a text through SmsStore as the scheduler and the missed-call reply
// do: the message made in Drafts, the transport asked to synchronise, and
// what the transport's log (read with the built nimbrel-device) and the
// folders show afterwards.
#include "MessagingTesting.h"

#include <nlohmann/json.hpp>

#include "device/Clock.h"
#include "device/Config.h"
#include "device/Database.h"

namespace nimbrel::test {
namespace {

class SendTest : public MessagingTest {
protected:
    void SetUp() override { ASSERT_EQ(store_.Open(), S_OK); }

    nlohmann::json SentLog()
    {
        std::string output;
        EXPECT_EQ(RunProgram("nimbrel-device", {"sms", "sent", "--json"}, &output), 0);
        return nlohmann::json::parse(output);
    }

    SmsStore store_{settings_};
};

TEST_F(SendTest, TextLeavesThroughTheTransportAndIsKeptInSent)
{
    device::SetConfig("timezone", "UTC0");
    device::SetClock(UtcMicros(2026, 9, 14, 8, 15));
    device::FreezeClock();
    ASSERT_EQ(store_.Send(u"Ann Example", u"+15550100101", u"Running late, ten minutes"), S_OK);

    const auto log = SentLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["number"], "+15550100101");
    EXPECT_EQ(log[0]["name"], "Ann Example");
    EXPECT_EQ(log[0]["text"], "Running late, ten minutes");
    EXPECT_EQ(log[0]["unicode"], false);
    EXPECT_EQ(log[0]["time"], "2026-09-14 08:15:00");

    EXPECT_TRUE(FolderTexts(SmsFolder::Drafts).empty());
    const auto sent = FolderTexts(SmsFolder::Sent);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, u"Running late, ten minutes");
    EXPECT_EQ(sent[0].recipientNumber, u"+15550100101");
    // The program's walk of Sent finds it too, under its recipient.
    const auto walk = Walk(store_, SmsFolder::Sent, true, false);
    ASSERT_EQ(walk.records.size(), 1u);
    EXPECT_EQ(walk.records[0].recipientName, u"Ann Example");
}

TEST_F(SendTest, UnicodeSettingReachesTheTransport)
{
    settings_.UnicodeSms = true;
    ASSERT_EQ(store_.Send(nullptr, u"+15550100102", u"Ελένη, καλημέρα"), S_OK);
    const auto log = SentLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["unicode"], true);
    EXPECT_EQ(log[0]["text"], "Ελένη, καλημέρα");
}

TEST_F(SendTest, ResultIsTheSynchronisationsAnswer)
{
    // The store stays open, but the device no longer has an account named
    // "SMS" to synchronise: the message is made and submitted, and the
    // transport's answer is what Send reports.
    device::Execute("UPDATE mapi_store SET name = 'Texts', transport = 'Texts' WHERE id = 2");
    EXPECT_EQ(store_.Send(u"Ann", u"+15550100101", u"hello"), MAPI_E_NOT_FOUND);
    const auto drafts = FolderTexts(SmsFolder::Drafts);
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(drafts[0].submitted);
    EXPECT_TRUE(SentLog().empty());
}

TEST_F(SendTest, RefusedTextIsNotSent)
{
    const std::u16string tooLong(161, u'a');
    EXPECT_EQ(store_.Send(u"Ann", u"+15550100101", tooLong.c_str()), E_FAIL);
    EXPECT_TRUE(SentLog().empty());
    EXPECT_TRUE(FolderTexts(SmsFolder::Drafts).empty());
}

TEST_F(SendTest, TextWithoutAddressStaysInDraftsWithTheTransportsError)
{
    // Submitted and synchronised, the transport's answer is the result; the
    // text cannot leave and waits in Drafts with its error.
    EXPECT_EQ(store_.Send(u"Ann", nullptr, u"to nobody"), S_OK);
    EXPECT_TRUE(SentLog().empty());
    const auto drafts = FolderTexts(SmsFolder::Drafts);
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0].transportError, MAPI_E_NO_RECIPIENTS);
}

}  // namespace
}  // namespace nimbrel::test
