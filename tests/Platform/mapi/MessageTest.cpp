// Messages: the properties the program writes come back as written, named
// properties, recipients, the errors of SetProps and GetProps, deletion, and
// the empty message that never became one.
#include <gtest/gtest.h>

#include "MapiTesting.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

class Messages : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, where Folder could return null
    // for a session that did not open.
    void SetUp() override { ASSERT_EQ(store.result, S_OK); }

    // The helpers that return a value use EXPECT, because the ASSERT macros need a function
    // returning void. On failure the Ref comes back empty and the test is already marked as
    // failed.
    Ref<IMessage> NewMessage(Kind kind = Kind::Inbox)
    {
        Ref<IMessage> message;
        EXPECT_EQ(store.Folder(kind)->CreateMessage(nullptr, 0, Out(message)), S_OK);
        return message;
    }

    // Opens by entry id through the session, not through a folder, and checks that the id leads to
    // a message and not to another kind of object.
    Ref<IMessage> Open(const std::vector<BYTE>& entryId)
    {
        Ref<IMessage> message;
        ULONG type = 0;
        EXPECT_EQ(store.Session()->OpenEntry(static_cast<ULONG>(entryId.size()),
                      reinterpret_cast<LPENTRYID>(const_cast<BYTE*>(entryId.data())), nullptr, 0, &type,
                      Out(message).Unknown()),
            S_OK);
        EXPECT_EQ(type, MAPI_MESSAGE);
        return message;
    }

    std::vector<Walked> WalkAll(Kind kind)
    {
        std::vector<Walked> messages;
        EXPECT_EQ(Walk(store, kind, messages), S_OK);
        return messages;
    }

    // The order matters: members are built top down and destroyed bottom up, so the session opens
    // after the device exists and closes before it goes away.
    TempDevice device;
    SmsSession store;
};

// The value keeps a pointer to the text and does not copy it, so the text must outlive the value.
// The cast is needed because the union has no const string member.
static SPropValue TextValue(ULONG tag, const WCHAR* text)
{
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.lpszW = const_cast<LPWSTR>(text);
    return value;
}

static SPropValue LongValue(ULONG tag, LONG number)
{
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.l = number;
    return value;
}

static SPropValue BinaryValue(ULONG tag)
{
    // Static, because the returned value points at these bytes after the function has ended.
    static BYTE bytes[4] = {1, 2, 3, 4};
    SPropValue value{};
    value.ulPropTag = tag;
    value.Value.bin = {4, bytes};
    return value;
}

struct RoundTripCase {
    std::string name;
    Kind folder;
    bool read;
    std::u16string text;
    const WCHAR* recipientName;
    ULONG flags;  // as the walk must read them back
};

// GoogleTest finds this function by the argument's type and prints the case name in its messages
// instead of the raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

class RoundTrips : public Messages, public testing::WithParamInterface<RoundTripCase> {};

// Writes one text with CreateText and reads it back twice: first through the folder walk, then
// with GetProps on the reopened message for the properties that the walk does not request.
TEST_P(RoundTrips, TheSixPropertiesAndTheRecipientComeBackAsWritten)
{
    const auto& c = GetParam();
    Text text;
    text.folder = c.folder;
    text.recipientName = c.recipientName;
    text.recipientNumber = u"+15550100123";
    // Only the inbox cases have a sender; for the other folders the walk has to give an empty
    // number.
    text.senderNumber = c.folder == Kind::Inbox ? u"+15550100999" : nullptr;
    text.text = c.text;
    text.ticks = UtcTicks(2023, 12, 31, 23, 30, 0);
    text.read = c.read;
    ASSERT_EQ(CreateText(store, text), S_OK);

    const auto messages = WalkAll(c.folder);
    ASSERT_EQ(messages.size(), 1u);
    const Walked& walked = messages[0];
    EXPECT_EQ(walked.text, c.text);
    EXPECT_EQ(walked.flags, c.flags);
    EXPECT_EQ(walked.recipientNumber, u"+15550100123");
    // A missing name and an empty one look the same in Walked, so a null name is expected as an
    // empty string.
    EXPECT_EQ(walked.recipientName, c.recipientName ? std::u16string(c.recipientName) : std::u16string());
    EXPECT_EQ(walked.senderNumber, c.folder == Kind::Inbox ? u"+15550100999" : u"");
    EXPECT_EQ(walked.senderName, u"");

    const bool draft = c.folder == Kind::Drafts;
    const ULONG timeTag = draft ? PR_LAST_MODIFICATION_TIME : PR_MESSAGE_DELIVERY_TIME;
    // The walk asks for the delivery time alone. A draft carries its time as
    // PR_LAST_MODIFICATION_TIME, so the walk gives -1 and the time is checked through timeTag
    // below.
    EXPECT_EQ(walked.ticks, draft ? -1 : text.ticks);
    auto message = Open(walked.entryId);
    // Five tags are asked for and the last was not written, so the call succeeds with the warning
    // MAPI_W_ERRORS_RETURNED and still returns five values in the order of the tags.
    SizedSPropTagArray(5, tags) = {5, {PR_MSG_STATUS, PR_MESSAGE_CLASS_W, timeTag, PR_MESSAGE_SIZE, PR_SENDER_NAME_W}};
    ULONG count = 0;
    MapiBuffer<SPropValue> values;
    ASSERT_EQ(message->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), MAPI_UNICODE, &count, Out(values)),
        MAPI_W_ERRORS_RETURNED);
    ASSERT_EQ(count, 5u);
    EXPECT_EQ(values.get()[0].Value.ul, MSGSTATUS_RECTYPE_SMS);
    EXPECT_EQ(std::u16string(values.get()[1].Value.lpszW), u"IPM.SMStext");
    EXPECT_EQ(TicksOfFileTime(values.get()[2].Value.ft), text.ticks);
    EXPECT_EQ(values.get()[3].Value.ul, c.text.size() * 2);
    // The sender's name was not written, so it is not there.
    EXPECT_EQ(values.get()[4].ulPropTag, PROP_TAG(PT_ERROR, PROP_ID(PR_SENDER_NAME_W)));
}

// The expected flags follow from CreateText: 0x20 for Sent and 0x28 for Drafts, plus 1 when read,
// so a read draft gives 0x29. The 160 characters are the longest text that CreateText accepts. The
// emoji case has 2 + 5 + 1 = 8 UTF-16 units, hence a size of 16, and its unpaired surrogate has to
// survive storage unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, RoundTrips,
    testing::Values(RoundTripCase{"inbox unread", Kind::Inbox, false, u"See you at 8?", u"Ann", 0},
        RoundTripCase{"sent read", Kind::Sent, true, u"On my way", u"Ann", 0x21},
        RoundTripCase{"draft read", Kind::Drafts, true, u"Later", u"Ann", 0x29},
        RoundTripCase{"no recipient name", Kind::Sent, false, u"Hi", nullptr, 0x20},
        RoundTripCase{"empty text", Kind::Inbox, false, u"", u"Ann", 0},
        RoundTripCase{"160 characters", Kind::Sent, false, std::u16string(160, u'x'), u"Ann", 0x20},
        RoundTripCase{"emoji and a lone surrogate", Kind::Inbox, false, u"\U0001F600 cut \xD83D", u"Zoë", 0}),
    NameOfCase());

TEST_F(Messages, ANamedPropertyGetsOneIdPerStoreForGood)
{
    // One name is a string and the other a number in a different property set, so both kinds of
    // named property are covered by the same calls.
    MAPINAMEID unicode{const_cast<LPGUID>(&PS_MAPI), MNID_STRING, {}};
    unicode.Kind.lpwstrName = const_cast<LPWSTR>(u"SMS:Unicode");
    MAPINAMEID other{const_cast<LPGUID>(&PS_PUBLIC_STRINGS), MNID_ID, {}};
    other.Kind.lID = 42;
    LPMAPINAMEID names[] = {&unicode, &other};

    auto first = NewMessage();
    MapiBuffer<SPropTagArray> missing;
    // Without MAPI_CREATE an unknown name gets no id: its place in the result holds PT_ERROR with
    // id 0, and the call itself returns a warning, not a failure.
    ASSERT_EQ(first->GetIDsFromNames(2, names, 0, Out(missing)), MAPI_W_ERRORS_RETURNED);
    EXPECT_EQ(missing->aulPropTag[0], PROP_TAG(PT_ERROR, 0));

    MapiBuffer<SPropTagArray> created;
    ASSERT_EQ(first->GetIDsFromNames(2, names, MAPI_CREATE, Out(created)), S_OK);
    ASSERT_EQ(created->cValues, 2u);
    // The id comes without a type, since the name does not fix one; whoever sets the value chooses
    // it. Named properties take ids from 0x8000 up, apart from the fixed tags.
    EXPECT_EQ(PROP_TYPE(created->aulPropTag[0]), PT_UNSPECIFIED);
    EXPECT_GE(PROP_ID(created->aulPropTag[0]), 0x8000u);
    EXPECT_NE(PROP_ID(created->aulPropTag[0]), PROP_ID(created->aulPropTag[1]));

    // A second session, with a message in another folder, shows that the ids belong to the store
    // and not to the session, folder or message that first asked for them.
    SmsSession later;
    ASSERT_EQ(later.result, S_OK);
    Ref<IMessage> second;
    ASSERT_EQ(later.Folder(Kind::Drafts)->CreateMessage(nullptr, 0, Out(second)), S_OK);
    MapiBuffer<SPropTagArray> again;
    // MAPI_CREATE is left out on purpose: S_OK here means that both names were already known.
    ASSERT_EQ(second->GetIDsFromNames(2, names, 0, Out(again)), S_OK);
    EXPECT_EQ(again->aulPropTag[0], created->aulPropTag[0]);
    EXPECT_EQ(again->aulPropTag[1], created->aulPropTag[1]);

    ULONG count = 0;
    // GetNamesFromIDs takes the address of a pointer, so it gets a plain copy while again goes on
    // owning the memory.
    LPSPropTagArray tags = again.get();
    MapiBuffer<LPMAPINAMEID> found;
    ASSERT_EQ(second->GetNamesFromIDs(&tags, nullptr, 0, &count, Out(found)), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(std::u16string(found.get()[0]->Kind.lpwstrName), u"SMS:Unicode");
    EXPECT_TRUE(IsEqualGUID(*found.get()[0]->lpguid, PS_MAPI));
    EXPECT_EQ(found.get()[1]->Kind.lID, 42);

    // The value set under the id is a property of the message like any other.
    SPropValue marker{};
    // The id looked up by the second session is used here, not the one from the first, so the
    // value depends on the lookup having worked.
    marker.ulPropTag = CHANGE_PROP_TYPE(again->aulPropTag[0], PT_BOOLEAN);
    marker.Value.b = TRUE;
    ASSERT_EQ(second->SetProps(1, &marker, nullptr), S_OK);
    SizedSPropTagArray(1, markerTag) = {1, {marker.ulPropTag}};
    MapiBuffer<SPropValue> value;
    ASSERT_EQ(second->GetProps(reinterpret_cast<LPSPropTagArray>(&markerTag), 0, &count, Out(value)), S_OK);
    EXPECT_EQ(value->Value.b, TRUE);

    // A name without a property set is refused even with MAPI_CREATE, and so is a call with
    // nowhere to put the result.
    MAPINAMEID noSet{nullptr, MNID_STRING, {}};
    noSet.Kind.lpwstrName = const_cast<LPWSTR>(u"x");
    LPMAPINAMEID bad[] = {&noSet};
    MapiBuffer<SPropTagArray> refused;
    EXPECT_EQ(second->GetIDsFromNames(1, bad, MAPI_CREATE, Out(refused)), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(second->GetIDsFromNames(1, names, MAPI_CREATE, nullptr), MAPI_E_INVALID_PARAMETER);
}

TEST_F(Messages, RecipientsAreAddedChangedAndRemovedAndTheWalkTakesTheLast)
{
    auto message = NewMessage(Kind::Sent);
    SPropValue first[] = {TextValue(PR_EMAIL_ADDRESS_W, u"+1"), TextValue(PR_DISPLAY_NAME_W, u"One"),
        LongValue(PR_RECIPIENT_TYPE, MAPI_TO)};
    // The second recipient has no display name, and it carries a property that the walk does not
    // look at, to show that the store keeps such extras.
    SPropValue second[] = {TextValue(PR_EMAIL_ADDRESS_W, u"+2"), TextValue(PR_ADDRTYPE_W, u"SMS"),
        LongValue(PR_RECIPIENT_TYPE, MAPI_CC), TextValue(PROP_TAG(PT_UNICODE, 0x3A06), u"extra")};
    ADRLIST one{1, {{0, 3, first}}};
    ADRLIST two{1, {{0, 4, second}}};
    ASSERT_EQ(message->ModifyRecipients(MODRECIP_ADD, &one), S_OK);
    ASSERT_EQ(message->ModifyRecipients(MODRECIP_ADD, &two), S_OK);

    Ref<IMAPITable> table;
    ASSERT_EQ(message->GetRecipientTable(MAPI_UNICODE, Out(table)), S_OK);
    Rows rows;
    ASSERT_EQ(table->QueryRows(10, 0, Out(rows)), S_OK);
    ASSERT_EQ(rows->cRows, 2u);
    const SRow& row = rows->aRow[1];
    // Row ids follow the order of adding and start at 0, so the second recipient has 1. The modify
    // and remove calls below address it by this number.
    EXPECT_EQ(FindValue(row.lpProps, row.cValues, PR_ROWID)->Value.l, 1);
    EXPECT_EQ(FindValue(row.lpProps, row.cValues, PR_RECIPIENT_TYPE)->Value.l, LONG(MAPI_CC));
    EXPECT_EQ(std::u16string(FindValue(row.lpProps, row.cValues, PROP_TAG(PT_UNICODE, 0x3A06))->Value.lpszW), u"extra");
    // The first recipient was given no address type, and the store must not make one up.
    EXPECT_EQ(FindValue(rows->aRow[0].lpProps, rows->aRow[0].cValues, PR_ADDRTYPE_W), nullptr);

    // The message is still open and nothing has saved it, yet the walk finds the recipients: in
    // this store a change shows at once.
    auto walked = WalkAll(Kind::Sent);
    ASSERT_EQ(walked.size(), 1u);
    // The second row has no name: the walk keeps the one it read before.
    EXPECT_EQ(walked[0].recipientNumber, u"+2");
    EXPECT_EQ(walked[0].recipientName, u"One");

    // PR_ROWID says which recipient is meant. Row 1 gets a name here, so the walk no longer falls
    // back on "One".
    SPropValue change[] = {LongValue(PR_ROWID, 1), TextValue(PR_EMAIL_ADDRESS_W, u"+3"),
        TextValue(PR_DISPLAY_NAME_W, u"Three")};
    ADRLIST modify{1, {{0, 3, change}}};
    ASSERT_EQ(message->ModifyRecipients(MODRECIP_MODIFY, &modify), S_OK);
    walked = WalkAll(Kind::Sent);
    EXPECT_EQ(walked[0].recipientName, u"Three");
    // For a removal the row id alone is enough.
    SPropValue gone[] = {LongValue(PR_ROWID, 1)};
    ADRLIST remove{1, {{0, 1, gone}}};
    ASSERT_EQ(message->ModifyRecipients(MODRECIP_REMOVE, &remove), S_OK);
    walked = WalkAll(Kind::Sent);
    // With row 1 gone, row 0 is the last recipient again and was not touched by the change above.
    EXPECT_EQ(walked[0].recipientName, u"One");
    // Row 1 no longer exists, so the same list now fails; the remaining recipient keeps row id 0.
    EXPECT_EQ(message->ModifyRecipients(MODRECIP_REMOVE, &remove), MAPI_E_NOT_FOUND);
    // Without a row id a modification cannot tell which recipient it is for. The same list is used
    // again below, where everything is replaced and no id is needed.
    SPropValue noRow[] = {TextValue(PR_EMAIL_ADDRESS_W, u"+4")};
    ADRLIST withoutRow{1, {{0, 1, noRow}}};
    EXPECT_EQ(message->ModifyRecipients(MODRECIP_MODIFY, &withoutRow), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(message->ModifyRecipients(MODRECIP_ADD, nullptr), MAPI_E_INVALID_PARAMETER);

    // No flags replaces every recipient.
    ASSERT_EQ(message->ModifyRecipients(0, &withoutRow), S_OK);
    walked = WalkAll(Kind::Sent);
    EXPECT_EQ(walked[0].recipientNumber, u"+4");
    ASSERT_EQ(message->GetRecipientTable(0, Out(table)), S_OK);
    ULONG count = 0;
    EXPECT_EQ(table->GetRowCount(0, &count), S_OK);
    // A count of 1 shows that the old recipient was dropped and not kept next to the new one.
    EXPECT_EQ(count, 1u);
}

TEST_F(Messages, SetPropsReportsWhatItCouldNotWriteAndGetPropsWhatIsMissing)
{
    auto message = NewMessage();
    SPropValue mv{};
    mv.ulPropTag = PROP_TAG(PT_MV_LONG, 0x6001);
    SPropValue skipped{};
    skipped.ulPropTag = PROP_TAG(PT_ERROR, 0x6002);
    // The position in this array is what each problem reports. Entries 1, 2 and 3 fail because the
    // store computes the entry id, the flags have the wrong type, and multi-valued properties are
    // not supported. Entry 4 has type PT_ERROR and is passed over without a problem; 0 and 5 are
    // written.
    SPropValue values[] = {
        TextValue(PR_SUBJECT_W, u"kept"),
        BinaryValue(PR_ENTRYID),
        TextValue(CHANGE_PROP_TYPE(PR_MESSAGE_FLAGS, PT_UNICODE), u"1"),
        mv,
        skipped,
        LongValue(PROP_TAG(PT_LONG, 0x6003), 7),
    };
    MapiBuffer<SPropProblemArray> problems;
    // The call returns S_OK although three values were refused, so a caller learns of them from
    // the problem array alone.
    ASSERT_EQ(message->SetProps(6, values, Out(problems)), S_OK);
    ASSERT_TRUE(problems);
    ASSERT_EQ(problems->cProblem, 3u);
    EXPECT_EQ(problems->aProblem[0].ulIndex, 1u);
    EXPECT_EQ(problems->aProblem[0].scode, MAPI_E_COMPUTED);
    EXPECT_EQ(problems->aProblem[1].ulIndex, 2u);
    EXPECT_EQ(problems->aProblem[1].scode, MAPI_E_INVALID_TYPE);
    EXPECT_EQ(problems->aProblem[2].ulIndex, 3u);
    EXPECT_EQ(problems->aProblem[2].scode, MAPI_E_TYPE_NO_SUPPORT);

    // A null string is a bad argument and fails the whole call, unlike the refusals above, which
    // concern single properties. A count of 0 is refused as well.
    SPropValue null = TextValue(PR_BODY_W, nullptr);
    EXPECT_EQ(message->SetProps(1, &null, nullptr), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(message->SetProps(0, values, nullptr), MAPI_E_INVALID_PARAMETER);

    // Four ways to ask: the subject in its 8-bit form, which is converted; a long by its exact
    // tag; the subject under a wrong type, which gives an error entry; and a long without a type,
    // which comes back with the type it was stored under.
    SizedSPropTagArray(4, tags) = {4, {PR_SUBJECT_A, PROP_TAG(PT_LONG, 0x6003), CHANGE_PROP_TYPE(PR_SUBJECT_W, PT_LONG),
                                          PROP_TAG(PT_UNSPECIFIED, 0x6003)}};
    ULONG count = 0;
    MapiBuffer<SPropValue> read;
    ASSERT_EQ(message->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, Out(read)), MAPI_W_ERRORS_RETURNED);
    EXPECT_STREQ(read.get()[0].Value.lpszA, "kept");
    EXPECT_EQ(read.get()[1].Value.l, 7);
    EXPECT_EQ(read.get()[2].ulPropTag, PROP_TAG(PT_ERROR, PROP_ID(PR_SUBJECT_W)));
    EXPECT_EQ(read.get()[3].ulPropTag, PROP_TAG(PT_LONG, 0x6003));

    MapiBuffer<SPropValue> all;
    // A null tag array asks for all properties. The computed entry id is among them, while the
    // PT_ERROR entry from above was not stored.
    ASSERT_EQ(message->GetProps(nullptr, MAPI_UNICODE, &count, Out(all)), S_OK);
    EXPECT_NE(FindValue(all.get(), count, PR_ENTRYID), nullptr);
    EXPECT_NE(FindValue(all.get(), count, PR_SUBJECT_W), nullptr);
    EXPECT_EQ(FindValue(all.get(), count, PROP_TAG(PT_ERROR, 0x6002)), nullptr);

    // One of the two can be deleted and the other is computed, so a single problem is expected,
    // and the subject must then be missing.
    SizedSPropTagArray(2, removals) = {2, {PR_SUBJECT_W, PR_ENTRYID}};
    ASSERT_EQ(message->DeleteProps(reinterpret_cast<LPSPropTagArray>(&removals), Out(problems)), S_OK);
    ASSERT_EQ(problems->cProblem, 1u);
    EXPECT_EQ(problems->aProblem[0].scode, MAPI_E_COMPUTED);
    SizedSPropTagArray(1, subject) = {1, {PR_SUBJECT_W}};
    ASSERT_EQ(message->GetProps(reinterpret_cast<LPSPropTagArray>(&subject), 0, &count, Out(read)), MAPI_W_ERRORS_RETURNED);
}

TEST_F(Messages, DeletionTakesOnlyMessagesOfTheFolderAndChecksEveryIdFirst)
{
    for (auto kind : {Kind::Inbox, Kind::Sent}) {
        Text text;
        text.folder = kind;
        // The texts have no recipient or sender, which CreateText allows; deletion depends on the
        // ids and the folder alone.
        text.text = kind == Kind::Inbox ? u"in" : u"sent";
        text.ticks = UtcTicks(2024, 1, 1, 0, 0, 0);
        ASSERT_EQ(CreateText(store, text), S_OK);
    }
    auto inbox = WalkAll(Kind::Inbox);
    auto sent = WalkAll(Kind::Sent);
    ASSERT_EQ(inbox.size(), 1u);
    ASSERT_EQ(sent.size(), 1u);
    // Opened before the deletion, so that the end of the test can show what happens to an
    // interface that is still held.
    auto held = Open(inbox[0].entryId);

    std::vector<BYTE> junk(40, 0xAB);
    // The good id stands first on purpose: if ids were checked and deleted one at a time, the
    // inbox message would be gone before the bad one was reached. It must still be there
    // afterwards.
    SBinary badList[] = {{static_cast<ULONG>(inbox[0].entryId.size()), inbox[0].entryId.data()}, {40, junk.data()}};
    ENTRYLIST bad{2, badList};
    EXPECT_EQ(store.Folder(Kind::Inbox)->DeleteMessages(&bad, 0, nullptr, 0), MAPI_E_INVALID_ENTRYID);
    EXPECT_EQ(WalkAll(Kind::Inbox).size(), 1u);

    // Both ids are well formed, but the second belongs to a message in Sent. This is no bad
    // argument: the inbox message is deleted, the other stays, and the call reports partial
    // completion.
    SBinary both[] = {{static_cast<ULONG>(inbox[0].entryId.size()), inbox[0].entryId.data()},
        {static_cast<ULONG>(sent[0].entryId.size()), sent[0].entryId.data()}};
    ENTRYLIST list{2, both};
    EXPECT_EQ(store.Folder(Kind::Inbox)->DeleteMessages(&list, 0, nullptr, 0), MAPI_W_PARTIAL_COMPLETION);
    EXPECT_TRUE(WalkAll(Kind::Inbox).empty());
    EXPECT_EQ(WalkAll(Kind::Sent).size(), 1u);

    // The deleted message is gone for those that still hold it or its id.
    ULONG count = 0;
    MapiBuffer<SPropValue> values;
    EXPECT_EQ(held->GetProps(nullptr, 0, &count, Out(values)), MAPI_E_OBJECT_DELETED);
    SPropValue subject = TextValue(PR_SUBJECT_W, u"again");
    // Writing must not bring the message back; it fails with the same code as reading.
    EXPECT_EQ(held->SetProps(1, &subject, nullptr), MAPI_E_OBJECT_DELETED);
    Ref<IUnknown> reopened;
    // Opening by the old id gives a different code, MAPI_E_NOT_FOUND, since there is no longer an
    // object to open.
    EXPECT_EQ(store.Session()->OpenEntry(static_cast<ULONG>(inbox[0].entryId.size()),
                  reinterpret_cast<LPENTRYID>(inbox[0].entryId.data()), nullptr, 0, nullptr, Out(reopened)),
        MAPI_E_NOT_FOUND);
}

TEST_F(Messages, AMessageReleasedBeforeItGotAnyPropertyOfItsOwnDoesNotStay)
{
    {
        // The braces matter: the last reference to blank is released at their end, and the rule
        // under test applies at that moment.
        auto blank = NewMessage();
        MAPINAMEID unicode{const_cast<LPGUID>(&PS_MAPI), MNID_STRING, {}};
        unicode.Kind.lpwstrName = const_cast<LPWSTR>(u"SMS:Unicode");
        LPMAPINAMEID names[] = {&unicode};
        MapiBuffer<SPropTagArray> tags;
        ASSERT_EQ(blank->GetIDsFromNames(1, names, MAPI_CREATE, Out(tags)), S_OK);
        SPropValue marker{};
        marker.ulPropTag = CHANGE_PROP_TYPE(tags->aulPropTag[0], PT_BOOLEAN);
        marker.Value.b = TRUE;
        // The Unicode marker is set successfully, yet it does not count as content. CreateText
        // writes it first, so a text refused right after that leaves no empty message behind.
        ASSERT_EQ(blank->SetProps(1, &marker, nullptr), S_OK);
    }
    {
        // The counterpart: one ordinary property is enough for the message to stay after its
        // release.
        auto kept = NewMessage();
        SPropValue subject = TextValue(PR_SUBJECT_W, u"kept");
        ASSERT_EQ(kept->SetProps(1, &subject, nullptr), S_OK);
    }
    const auto messages = WalkAll(Kind::Inbox);
    // Just one message may be left, and its text shows that it is the second one.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"kept");
}

}  // namespace
}  // namespace nimbrel::test
