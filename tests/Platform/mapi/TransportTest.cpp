// The SMS transport behind MailSyncMessages: submitted texts leave through
// the log and move to Sent; a text without a recipient stays in Drafts.
#include <gtest/gtest.h>

#include "MapiTesting.h"
#include "device/Clock.h"
#include "mapi/TextMessages.h"
#include "mapi/Transport.h"

namespace nimbrel::test {
namespace {

class Transport : public testing::Test {
protected:
    void SetUp() override
    {
        // Frozen before it is set, so the time stays at exactly 12:00:00 and the tests can compare
        // times for equality.
        device::FreezeClock();
        device::SetClock(1'709'294'400'000'000);  // 2024-03-01 12:00:00 UTC
        ASSERT_EQ(store.result, S_OK);
    }

    // The order of these members matters: the session is opened after the device exists and, since
    // members are destroyed in reverse, closed before the device goes away.
    TempDevice device;
    SmsSession store;
};

TEST_F(Transport, ASentTextIsLoggedOncePerSyncAndMovesToSentWithItsUnsentFlagCleared)
{
    ASSERT_EQ(SendText(store, u"Ann", u"+15550100101", u"On my way", true), S_OK);
    // No name and no last argument: the log must then show an empty name and a text that is not
    // marked as unicode.
    ASSERT_EQ(SendText(store, nullptr, u"+15550100102", u"Plain"), S_OK);
    // A later synchronisation finds nothing more to send.
    ASSERT_EQ(MailSyncMessages(u"SMS", 0x0A), S_OK);

    const auto log = mapi::ListSentTexts();
    // Two entries and not four: the extra synchronisation above did not log the texts again.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].number, u"+15550100101");
    EXPECT_EQ(log[0].name, u"Ann");
    EXPECT_EQ(log[0].text, u"On my way");
    EXPECT_TRUE(log[0].unicode);
    EXPECT_EQ(log[0].timeUtcMicros, device::NowMicros());
    EXPECT_EQ(log[1].name, u"");
    EXPECT_FALSE(log[1].unicode);

    std::vector<Walked> drafts, sent;
    ASSERT_EQ(Walk(store, Kind::Drafts, drafts), S_OK);
    ASSERT_EQ(Walk(store, Kind::Sent, sent), S_OK);
    EXPECT_TRUE(drafts.empty());
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& message : sent) {
        // Exactly this flag, so neither the unsent nor the submitted mark may survive the move.
        EXPECT_EQ(message.flags, MSGFLAG_FROMME);
        EXPECT_EQ(message.ticks, UtcTicks(2024, 3, 1, 12, 0, 0));
    }
    // The log runs in the order of sending, but the Sent folder is walked from the newest text.
    // The second text comes first here even though the frozen clock gave both the same time.
    EXPECT_EQ(sent[0].recipientNumber, u"+15550100102");
}

TEST_F(Transport, ASubmittedTextWaitsForTheNextSynchronisation)
{
    Text draft;
    draft.folder = Kind::Drafts;
    draft.recipientNumber = u"+15550100103";
    draft.text = u"Queued";
    draft.ticks = UtcTicks(2024, 3, 1, 11, 0, 0);
    ASSERT_EQ(CreateText(store, draft), S_OK);
    // Creating the draft only queues it. Nothing reaches the log until the account is
    // synchronised.
    EXPECT_TRUE(mapi::ListSentTexts().empty());
    // Any synchronisation of the account sends it, whatever asks for it.
    ASSERT_EQ(MailSyncMessages(u"SMS", 0), S_OK);
    ASSERT_EQ(mapi::ListSentTexts().size(), 1u);
}

TEST_F(Transport, ATextWithoutARecipientStaysInDraftsWithItsErrorUntilRetried)
{
    Text draft;
    draft.folder = Kind::Drafts;
    // No recipientNumber is set, which is what makes the transport fail on this text.
    draft.text = u"Nobody";
    draft.ticks = UtcTicks(2024, 3, 1, 11, 0, 0);
    ASSERT_EQ(CreateText(store, draft), S_OK);
    // The synchronisation itself succeeds. The failure is recorded on the text, as the checks
    // below show.
    ASSERT_EQ(MailSyncMessages(u"SMS", 0x0A), S_OK);

    EXPECT_TRUE(mapi::ListSentTexts().empty());
    auto drafts = mapi::ListTextMessages(mapi::FolderRole::Drafts);
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0].transportError, MAPI_E_NO_RECIPIENTS);
    // The text stays submitted, so it is still queued and needs no second submission once the
    // error is cleared.
    EXPECT_TRUE(drafts[0].submitted);

    // Resubmitted once it has a recipient, it goes.
    std::vector<Walked> walked;
    ASSERT_EQ(Walk(store, Kind::Drafts, walked), S_OK);
    Ref<IMessage> message;
    // Opened again through the entry id from the walk, since the test kept no message object from
    // creating the draft.
    ASSERT_EQ(store.Session()->OpenEntry(static_cast<ULONG>(walked[0].entryId.size()),
                  reinterpret_cast<LPENTRYID>(walked[0].entryId.data()), nullptr, 0, nullptr, Out(message).Unknown()),
        S_OK);
    SPropValue address{};
    address.ulPropTag = PR_EMAIL_ADDRESS_W;
    address.Value.lpszW = const_cast<LPWSTR>(u"+15550100104");
    // One recipient with a single property, its address. The list only points at the local
    // variable, which must outlive the call.
    ADRLIST list{1, {{0, 1, &address}}};
    ASSERT_EQ(message->ModifyRecipients(MODRECIP_ADD, &list), S_OK);
    // The recipient alone is not enough: a text with a recorded error is passed over until a
    // synchronisation with MCSF_CLEAR_ERRORS clears it, and that one sends it.
    ASSERT_EQ(MailSyncMessages(u"SMS", 0x0A), S_OK);
    EXPECT_TRUE(mapi::ListSentTexts().empty());
    ASSERT_EQ(MailSyncMessages(u"SMS", MCSF_CLEAR_ERRORS), S_OK);
    ASSERT_EQ(mapi::ListSentTexts().size(), 1u);
    EXPECT_TRUE(mapi::ListTextMessages(mapi::FolderRole::Drafts).empty());
}

TEST_F(Transport, SynchronisingAnAccountTheDeviceDoesNotHaveFails)
{
    EXPECT_EQ(MailSyncMessages(u"Hotmail", 0x0A), MAPI_E_NOT_FOUND);
    // Account names are compared with regard to case, so "sms" does not find "SMS".
    EXPECT_EQ(MailSyncMessages(u"sms", 0x0A), MAPI_E_NOT_FOUND);
    // A null name is a bad argument and has its own error, apart from a name that is merely
    // unknown.
    EXPECT_EQ(MailSyncMessages(nullptr, 0x0A), E_INVALIDARG);
    EXPECT_EQ(MailSyncMessages(u"ActiveSync", 0x0A), S_OK);
}

}  // namespace
}  // namespace nimbrel::test
