// Making messages from records: the six properties in each folder, the
// recipient entry, the sender's number, the Unicode marker, the length
// limit, and what a refused message leaves behind.
#include "MessagingTesting.h"

#include "cemapi.h"
#include "device/Database.h"
#include "kernel/CivilTime.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// The third field of SYSTEMTIME is the day of the week and the fourth the day of the month, so
// this is 16 July 2026, 12:00.
const SYSTEMTIME NoonUtc{2026, 7, 3, 16, 12, 0, 0, 0};

// The same moment worked out from its calendar fields instead of from NoonUtc, so the expected
// value doesn't depend on the conversion under test.
std::int64_t TicksOfNoon()
{
    return kernel::TicksFromMicros(UtcMicros(2026, 7, 16, 12, 0));
}

// Opens the store before each test and offers a complete, valid record, so that a test changes
// only the field it is about. Tests alter settings_ after the store is open, and the next
// CreateMessage must follow the new value.
class CreateTest : public MessagingTest {
protected:
    void SetUp() override { ASSERT_EQ(store_.Open(), S_OK); }

    MessageRecord Record(SmsFolder folder, LPCWSTR text = u"See you at eight")
    {
        MessageRecord record;
        record.folder = folder;
        record.recipientName = u"Ann Example";
        record.recipientNumber = u"+15550100101";
        record.text = text;
        // The record takes the address of the time, so it points to a constant that outlives every
        // record.
        record.time = &NoonUtc;
        return record;
    }

    // The one message of the folder.
    std::int64_t OnlyMessage(SmsFolder folder)
    {
        const auto texts = FolderTexts(folder);
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? 0 : texts[0].id;
    }

    SmsStore store_{settings_};
};

// The folder and the read field go in; the flags and the tag of the time property are what must
// come out.
struct PropertiesCase {
    std::string name;
    SmsFolder folder;
    DWORD read;
    ULONG flags;
    ULONG timeTag;
};

class PropertiesTest : public CreateTest, public ::testing::WithParamInterface<PropertiesCase> {};

TEST_P(PropertiesTest, SixPropertiesAndTheRecipientEntry)
{
    MessageRecord record = Record(GetParam().folder);
    record.read = GetParam().read;
    ASSERT_EQ(store_.CreateMessage(record), S_OK);
    const auto properties = StoredProperties(OnlyMessage(GetParam().folder));

    const auto* status = FindTag(properties, PR_MSG_STATUS);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->integer, MSGSTATUS_RECTYPE_SMS);
    const auto* messageClass = FindTag(properties, PR_MESSAGE_CLASS_W);
    ASSERT_NE(messageClass, nullptr);
    EXPECT_EQ(messageClass->text, u"IPM.SMStext");
    const auto* time = FindTag(properties, GetParam().timeTag);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->integer, TicksOfNoon());
    // A message carries one of the two time properties, chosen by folder: drafts get the
    // modification time, the other two the delivery time. The tag not expected must be absent.
    const ULONG otherTimeTag =
        GetParam().timeTag == PR_MESSAGE_DELIVERY_TIME ? PR_LAST_MODIFICATION_TIME : PR_MESSAGE_DELIVERY_TIME;
    EXPECT_EQ(FindTag(properties, otherTimeTag), nullptr);
    const auto* subject = FindTag(properties, PR_SUBJECT_W);
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->text, u"See you at eight");
    const auto* size = FindTag(properties, PR_MESSAGE_SIZE);
    ASSERT_NE(size, nullptr);
    // Two bytes for each character: the text has 16 characters, so 32, without a terminator.
    EXPECT_EQ(size->integer, 32);
    const auto* flags = FindTag(properties, PR_MESSAGE_FLAGS);
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->integer, GetParam().flags);

    const auto recipients = StoredRecipients(OnlyMessage(GetParam().folder));
    ASSERT_EQ(recipients.size(), 1u);
    const auto& entry = recipients[0];
    // Each entry is checked for null before it is read, so a missing property fails the test
    // instead of crashing it.
    ASSERT_NE(FindTag(entry, PR_EMAIL_ADDRESS_W), nullptr);
    EXPECT_EQ(FindTag(entry, PR_EMAIL_ADDRESS_W)->text, u"+15550100101");
    ASSERT_NE(FindTag(entry, PR_ADDRTYPE_W), nullptr);
    EXPECT_EQ(FindTag(entry, PR_ADDRTYPE_W)->text, u"SMS");
    ASSERT_NE(FindTag(entry, PR_RECIPIENT_TYPE), nullptr);
    EXPECT_EQ(FindTag(entry, PR_RECIPIENT_TYPE)->integer, MAPI_TO);
    ASSERT_NE(FindTag(entry, PR_DISPLAY_NAME_W), nullptr);
    EXPECT_EQ(FindTag(entry, PR_DISPLAY_NAME_W)->text, u"Ann Example");
}

// The flags are the sum of a part for the folder and 0x01 for read. Inbox adds nothing and Sent
// adds 0x20, so a read sent text has 0x21; a read draft has 0x08 more, which makes 0x29.
INSTANTIATE_TEST_SUITE_P(Cases, PropertiesTest,
    ::testing::Values(PropertiesCase{"InboxUnread", SmsFolder::Inbox, 0, 0, PR_MESSAGE_DELIVERY_TIME},
        PropertiesCase{"InboxRead", SmsFolder::Inbox, 1, 0x01, PR_MESSAGE_DELIVERY_TIME},
        PropertiesCase{"SentUnread", SmsFolder::Sent, 0, 0x20, PR_MESSAGE_DELIVERY_TIME},
        PropertiesCase{"SentRead", SmsFolder::Sent, 1, 0x21, PR_MESSAGE_DELIVERY_TIME},
        PropertiesCase{"DraftsRead", SmsFolder::Drafts, 1, 0x29, PR_LAST_MODIFICATION_TIME},
        // Any non-zero read field marks the message read.
        PropertiesCase{"DraftsReadSeven", SmsFolder::Drafts, 7, 0x29, PR_LAST_MODIFICATION_TIME}),
    NameOfCase());

TEST_F(CreateTest, SenderNumberIsWrittenAndSenderNameIsNot)
{
    // Both messages go into one store, but into different folders, so OnlyMessage still finds one
    // in each.
    for (auto folder : {SmsFolder::Inbox, SmsFolder::Sent}) {
        MessageRecord record = Record(folder);
        record.senderName = u"Ben Okafor";
        record.senderNumber = u"+15550100102";
        ASSERT_EQ(store_.CreateMessage(record), S_OK);
        const auto properties = StoredProperties(OnlyMessage(folder));
        ASSERT_NE(FindTag(properties, PR_SENDER_EMAIL_ADDRESS_W), nullptr);
        EXPECT_EQ(FindTag(properties, PR_SENDER_EMAIL_ADDRESS_W)->text, u"+15550100102");
        // The record did carry a sender name, so its absence shows that the store leaves it out.
        EXPECT_EQ(FindTag(properties, PR_SENDER_NAME_W), nullptr);
    }
}

TEST_F(CreateTest, DraftIsSubmittedAndGetsNoSenderNumber)
{
    MessageRecord record = Record(SmsFolder::Drafts);
    // Set on purpose: the property checked below must be missing because of the folder, not
    // because there was no number to write.
    record.senderNumber = u"+15550100102";
    ASSERT_EQ(store_.CreateMessage(record), S_OK);
    const auto drafts = FolderTexts(SmsFolder::Drafts);
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(drafts[0].submitted);
    EXPECT_EQ(FindTag(StoredProperties(drafts[0].id), PR_SENDER_EMAIL_ADDRESS_W), nullptr);
}

TEST_F(CreateTest, TextsOfOtherFoldersAreNotSubmitted)
{
    ASSERT_EQ(store_.CreateMessage(Record(SmsFolder::Sent)), S_OK);
    ASSERT_EQ(store_.CreateMessage(Record(SmsFolder::Inbox)), S_OK);
    EXPECT_FALSE(FolderTexts(SmsFolder::Sent)[0].submitted);
    EXPECT_FALSE(FolderTexts(SmsFolder::Inbox)[0].submitted);
}

// A null name leaves the property out altogether instead of storing an empty one; the other three
// values of the entry stay.
TEST_F(CreateTest, NullDisplayNameLeavesTheEntryWithThreeValues)
{
    MessageRecord record = Record(SmsFolder::Sent);
    record.recipientName = nullptr;
    ASSERT_EQ(store_.CreateMessage(record), S_OK);
    const auto recipients = StoredRecipients(OnlyMessage(SmsFolder::Sent));
    ASSERT_EQ(recipients.size(), 1u);
    EXPECT_EQ(FindTag(recipients[0], PR_DISPLAY_NAME_W), nullptr);
    EXPECT_NE(FindTag(recipients[0], PR_EMAIL_ADDRESS_W), nullptr);
    EXPECT_NE(FindTag(recipients[0], PR_ADDRTYPE_W), nullptr);
    EXPECT_NE(FindTag(recipients[0], PR_RECIPIENT_TYPE), nullptr);
}

// Without a number there is no recipient entry at all, though the record still has a name. The
// message is created all the same.
TEST_F(CreateTest, NullAddressGivesNoRecipientAndADraftIsStillSubmitted)
{
    for (auto folder : {SmsFolder::Sent, SmsFolder::Drafts}) {
        MessageRecord record = Record(folder);
        record.recipientNumber = nullptr;
        ASSERT_EQ(store_.CreateMessage(record), S_OK);
        const auto texts = FolderTexts(folder);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(StoredRecipients(texts[0].id).empty());
        // Submission depends on the folder alone, not on whether there is a recipient.
        EXPECT_EQ(texts[0].submitted, folder == SmsFolder::Drafts);
    }
}

// The length counts UTF-16 units of the text, and the setting shows whether the Unicode marker
// changes the limit.
struct LengthCase {
    std::string name;
    std::size_t length;
    bool unicode;
    HRESULT expected;
};

class LengthTest : public CreateTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LengthTest, AtMost160CharactersAndARefusedMessageLeavesNothing)
{
    settings_.UnicodeSms = GetParam().unicode;
    const std::u16string text(GetParam().length, u'x');
    // Drafts are submitted and Inbox texts are not, so a refusal is checked on both paths.
    for (auto folder : {SmsFolder::Inbox, SmsFolder::Drafts}) {
        EXPECT_EQ(store_.CreateMessage(Record(folder, text.c_str())), GetParam().expected);
        const auto texts = FolderTexts(folder);
        if (FAILED(GetParam().expected)) {
            // The refused message got no property of its own and is gone.
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, text);
        const auto properties = StoredProperties(texts[0].id);
        const auto* size = FindTag(properties, PR_MESSAGE_SIZE);
        ASSERT_NE(size, nullptr);
        // Two bytes for each character again: 160 characters give 320, and the empty text gives 0.
        EXPECT_EQ(size->integer, static_cast<std::int64_t>(2 * GetParam().length));
    }
}

// 160 is the last length accepted and 161 the first refused. The limit is the same with UnicodeSms
// set, and a longer text is refused, not cut.
INSTANTIATE_TEST_SUITE_P(Cases, LengthTest,
    ::testing::Values(LengthCase{"Empty", 0, false, S_OK}, LengthCase{"Exactly160", 160, false, S_OK},
        LengthCase{"Refused161", 161, false, E_FAIL}, LengthCase{"Refused161Unicode", 161, true, E_FAIL},
        LengthCase{"Refused1000", 1000, false, E_FAIL}),
    NameOfCase());

TEST_F(CreateTest, EmptyTextHasAnEmptySubject)
{
    ASSERT_EQ(store_.CreateMessage(Record(SmsFolder::Inbox, u"")), S_OK);
    const auto properties = StoredProperties(OnlyMessage(SmsFolder::Inbox));
    const auto* subject = FindTag(properties, PR_SUBJECT_W);
    // The property must exist even for an empty text; an absent subject would not do.
    ASSERT_NE(subject, nullptr);
    EXPECT_EQ(subject->text, u"");
    // A record without any text is made as an empty text too.
    ASSERT_EQ(store_.CreateMessage(Record(SmsFolder::Sent, nullptr)), S_OK);
    // This message went to Sent, so that OnlyMessage finds a single text there beside the one in
    // the Inbox.
    const auto sentProperties = StoredProperties(OnlyMessage(SmsFolder::Sent));
    const auto* sentSubject = FindTag(sentProperties, PR_SUBJECT_W);
    ASSERT_NE(sentSubject, nullptr);
    EXPECT_EQ(sentSubject->text, u"");
}

TEST_F(CreateTest, TimeThatCannotBeConvertedIsRefused)
{
    MessageRecord record = Record(SmsFolder::Inbox);
    // Months run from 1 to 12, so this value has no file time to convert to.
    const SYSTEMTIME thirteenthMonth{2026, 13, 0, 1, 0, 0, 0, 0};
    record.time = &thirteenthMonth;
    EXPECT_EQ(store_.CreateMessage(record), E_FAIL);
    record.time = nullptr;
    EXPECT_EQ(store_.CreateMessage(record), E_FAIL);
    // Covers both refusals above: neither the bad time nor the null one left a partly made
    // message.
    EXPECT_TRUE(FolderTexts(SmsFolder::Inbox).empty());
}

// The cast makes a value that names no folder. It is answered with E_INVALIDARG, unlike the E_FAIL
// for a bad time or length. The value 3 must stay unused in SmsFolder for this test to hold.
TEST_F(CreateTest, FolderOutsideTheThreeIsRefused)
{
    EXPECT_EQ(store_.CreateMessage(Record(static_cast<SmsFolder>(3))), E_INVALIDARG);
}

class UnicodeMarkerTest : public CreateTest, public ::testing::WithParamInterface<bool> {};

// The marker is a named property whose id the store assigns, so the test must ask for the id
// before it can look for the property.
TEST_P(UnicodeMarkerTest, MarkerFollowsTheSetting)
{
    settings_.UnicodeSms = GetParam();
    // The text has Greek letters in both runs; the setting alone decides about the marker, not the
    // characters.
    ASSERT_EQ(store_.CreateMessage(Record(SmsFolder::Sent, u"Grüße, Ελένη")), S_OK);
    const auto id = UnicodeMarkerId();
    if (!GetParam()) {
        // Not even asked for: the store never gave the name an id.
        EXPECT_EQ(id, std::nullopt);
        return;
    }
    ASSERT_TRUE(id.has_value());
    const auto properties = StoredProperties(OnlyMessage(SmsFolder::Sent));
    // PROP_TAG puts the id in the upper 16 bits and the type in the lower 16, which gives the full
    // tag for this store's id.
    const auto* marker = FindTag(properties, PROP_TAG(PT_BOOLEAN, *id));
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker->integer, 0);
}

// Names the two runs after the setting, where gtest would otherwise only number them.
INSTANTIATE_TEST_SUITE_P(Cases, UnicodeMarkerTest, ::testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "UnicodeSmsSet" : "UnicodeSmsClear"); });

// The statement puts the device database into a state in which the marker's name can't get an id;
// the result is what CreateMessage must then return.
struct NamingFailureCase {
    std::string name;
    const char* sql;
    HRESULT expected;
};

class NamingFailureTest : public CreateTest, public ::testing::WithParamInterface<NamingFailureCase> {};

TEST_P(NamingFailureTest, CreationStopsAndNothingIsLeft)
{
    // The marker's id is needed only with this setting on, so it must be set for the prepared
    // failure to be met.
    settings_.UnicodeSms = true;
    // Runs after SetUp has opened the store, so opening is not affected and the failure appears
    // during CreateMessage.
    device::Execute(GetParam().sql);
    EXPECT_EQ(store_.CreateMessage(Record(SmsFolder::Drafts)), GetParam().expected);
    // A draft would be submitted once complete, so an empty folder also shows that no unmarked
    // text was left to be sent.
    EXPECT_TRUE(FolderTexts(SmsFolder::Drafts).empty());
    // Without the marker the same text goes in.
    settings_.UnicodeSms = false;
    // The database is still in its prepared state, so this success shows that naming the marker
    // was the only step that failed.
    EXPECT_EQ(store_.CreateMessage(Record(SmsFolder::Drafts)), S_OK);
}

// In the second case the highest id in use is 65534, or 0xFFFE, the end of the range MAPI keeps
// for named properties, so no further name can get one. A warning counts as success for FAILED, so
// checking the result alone would miss it; the caller must get E_FAIL.
INSTANTIATE_TEST_SUITE_P(Cases, NamingFailureTest,
    ::testing::Values(
        // The store fails to record the name: its error comes back unchanged.
        NamingFailureCase{"RequestFails",
            "CREATE TRIGGER refuse_names BEFORE INSERT ON mapi_named_prop BEGIN SELECT RAISE(ABORT, 'refused'); END",
            MAPI_E_DISK_ERROR},
        // The store has no id left to give: it answers with a warning and an
        // error tag, and the text must not go out unmarked.
        NamingFailureCase{"NoIdsLeft",
            "INSERT INTO mapi_named_prop (store, guid, kind, name, prop_id) VALUES (2, x'00', 0, '1', 65534)", E_FAIL}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
