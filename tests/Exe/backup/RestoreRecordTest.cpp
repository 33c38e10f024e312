// Recreating one record: which folders it may go to, what a missing property
// gives, and the records that make no message at all.
#include "BackupTesting.h"

#include "backup/BackupRecord.h"
#include "device/Config.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// 2026-02-03 04:05:06 as a FILETIME without a time-zone change.
FILETIME LocalTime()
{
    // The third member is the day of the week, 2 for a Tuesday, and the day of the month comes
    // fourth. SystemTimeToFileTime ignores the weekday and applies no time zone, so the fields go
    // in as they stand.
    const SYSTEMTIME time{2026, 2, 2, 3, 4, 5, 6, 0};
    FILETIME local{};
    SystemTimeToFileTime(&time, &local);
    return local;
}

CEPROPVAL Long(CEPROPID id, LONG value)
{
    // Zero-initialising leaves wFlags at 0, so the property counts as present; only NotFound sets
    // a flag.
    CEPROPVAL property{};
    property.propid = id;
    property.val.lVal = value;
    return property;
}

CEPROPVAL Text(CEPROPID id, LPCWSTR text)
{
    // Only the pointer is stored, so the text must outlive the record. The const_cast is there
    // because the union's string member is not const.
    CEPROPVAL property{};
    property.propid = id;
    property.val.lpwstr = const_cast<LPWSTR>(text);
    return property;
}

CEPROPVAL Time()
{
    CEPROPVAL property{};
    property.propid = BackupProperty::Time;
    property.val.filetime = LocalTime();
    return property;
}

CEPROPVAL NotFound(CEPROPID id)
{
    // The flag alone marks the property as absent. Its value stays zero, so a reader that skipped
    // the flag would take an absent folder for folder 0.
    CEPROPVAL property{};
    property.propid = id;
    property.wFlags = CEDB_PROPNOTFOUND;
    return property;
}

// One character past the 160 that a single text holds in the GSM 7-bit alphabet. It sits at
// namespace scope because a case keeps only the pointer from c_str().
const std::u16string LongText(161, u'y');

struct RestoreCase {
    std::string name;
    std::vector<CEPROPVAL> properties;
    // The two switches choose which folders may be restored. A record for a folder switched off is
    // passed over with S_OK and not reported as an error.
    bool includeInbox;
    bool includeSent;
    HRESULT expected;
    // Messages in the Inbox, Sent and Drafts afterwards.
    std::size_t inbox, sent, drafts;
};

class RestoreRecordTest : public BackupTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreRecordTest, MakesTheMessageOnlyWhereItBelongs)
{
    const RestoreCase& c = GetParam();
    // The result and the counts are checked apart because S_OK does not prove that a message was
    // made: "inbox not included" expects S_OK with 0, 0, 0.
    EXPECT_EQ(RestoreRecord(c.properties.data(), static_cast<WORD>(c.properties.size()), c.includeInbox,
                  c.includeSent, store_),
        c.expected);
    EXPECT_EQ(FolderTexts(SmsFolder::Inbox).size(), c.inbox);
    EXPECT_EQ(FolderTexts(SmsFolder::Sent).size(), c.sent);
    EXPECT_EQ(FolderTexts(SmsFolder::Drafts).size(), c.drafts) << "a restore never submits a text";
}

// Number and Body point at string literals, which live as long as the program, so the cases can
// share copies of them.
const CEPROPVAL Number = Text(BackupProperty::SenderNumber, u"+15550100101");
const CEPROPVAL Body = Text(BackupProperty::Text, u"hello");

// Folder 0 is the Inbox and 1 is Sent, and a folder that is missing or flagged absent falls back
// to the Inbox. Folders 2 and 7 give E_INVALIDARG even with both switches on. A record without a
// time, or with 161 characters, gives E_FAIL. An unknown property such as 0x00090003 does not stop
// the rest from being restored.
INSTANTIATE_TEST_SUITE_P(Record, RestoreRecordTest,
    ::testing::Values(
        RestoreCase{"inbox", {Long(BackupProperty::Folder, 0), Time(), Number, Body}, true, false, S_OK, 1, 0, 0},
        RestoreCase{"sent", {Long(BackupProperty::Folder, 1), Time(), Body}, false, true, S_OK, 0, 1, 0},
        RestoreCase{"without a folder into the inbox", {Time(), Number, Body}, true, true, S_OK, 1, 0, 0},
        RestoreCase{"folder flagged absent into the inbox",
            {NotFound(BackupProperty::Folder), Time(), Number}, true, true, S_OK, 1, 0, 0},
        RestoreCase{"inbox not included", {Long(BackupProperty::Folder, 0), Time(), Body}, false, true, S_OK, 0, 0, 0},
        RestoreCase{"sent not included", {Long(BackupProperty::Folder, 1), Time(), Body}, true, false, S_OK, 0, 0, 0},
        RestoreCase{"drafts refused", {Long(BackupProperty::Folder, 2), Time(), Body}, true, true, E_INVALIDARG, 0, 0,
            0},
        RestoreCase{"unknown folder refused", {Long(BackupProperty::Folder, 7), Time(), Body}, true, true,
            E_INVALIDARG, 0, 0, 0},
        RestoreCase{"without a time", {Long(BackupProperty::Folder, 0), Number, Body}, true, true, E_FAIL, 0, 0, 0},
        RestoreCase{"time flagged absent", {Long(BackupProperty::Folder, 0), NotFound(BackupProperty::Time), Body},
            true, true, E_FAIL, 0, 0, 0},
        RestoreCase{"text too long for a message",
            {Long(BackupProperty::Folder, 0), Time(), Text(BackupProperty::Text, LongText.c_str())}, true, true,
            E_FAIL, 0, 0, 0},
        RestoreCase{"unknown property ignored", {Long(BackupProperty::Folder, 1), Time(), Long(0x00090003, 5), Body},
            true, true, S_OK, 0, 1, 0}),
    NameOfCase());

// Unlike the time, the number and the text may be flagged absent: the message is still made, with
// empty strings in those fields. The read flag comes after them in the array and must still be
// taken up.
TEST_F(BackupTest, AbsentPropertiesLeaveTheirFieldsEmpty)
{
    const CEPROPVAL properties[] = {Long(BackupProperty::Folder, 0), Time(), NotFound(BackupProperty::SenderNumber),
        NotFound(BackupProperty::Text), Long(BackupProperty::Read, TRUE)};
    // The count is written by hand and must match the length of the array above.
    ASSERT_EQ(RestoreRecord(properties, 5, true, true, store_), S_OK);
    const auto texts = FolderTexts(SmsFolder::Inbox);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].senderNumber, u"");
    EXPECT_EQ(texts[0].text, u"");
    EXPECT_TRUE(texts[0].read);
}

// The zone has to be set before the record is restored, since the conversion happens during that
// call.
TEST_F(BackupTest, TheLocalTimeIsTakenBackToUtcWithTheDeviceTimeZone)
{
    // New York is five hours behind UTC in February.
    device::SetConfig("timezone", "America/New_York");
    const CEPROPVAL properties[] = {Long(BackupProperty::Folder, 0), Time(), Body};
    ASSERT_EQ(RestoreRecord(properties, 3, true, true, store_), S_OK);
    const auto texts = FolderTexts(SmsFolder::Inbox);
    ASSERT_EQ(texts.size(), 1u);
    // 04:05:06 local time plus five hours is 09:05:06 UTC on the same day.
    EXPECT_EQ(texts[0].timeUtcMicros, UtcMicros(2026, 2, 3, 9, 5, 6));
}

}  // namespace
}  // namespace nimbrel::test
