// The two folder operations on the device's SMS store, with its folders
// opened as the program opens them: the message count, and emptying one or
// both folders.
#include <gtest/gtest.h>

#include <string>

#include "cemapi.h"

#include "UtilsTesting.h"
#include "app/InterfaceRef.h"
#include "app/Settings.h"
#include "messaging/SmsStore.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

const SYSTEMTIME NoonUtc{2026, 7, 3, 16, 12, 0, 0, 0};

class StoreFoldersTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a store
    // that did not open.
    void SetUp() override { ASSERT_EQ(store_.Open(), S_OK); }

    // Numbers the texts by letter, so 3 messages read "Text A" to "Text C". A failed assertion
    // leaves only this helper, not the calling test; the test still counts as failed.
    void Put(SmsFolder folder, int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::u16string text = u"Text " + std::u16string(1, char16_t(u'A' + i));
            MessageRecord record;
            record.folder = folder;
            record.senderNumber = u"+15550100101";
            record.recipientNumber = u"+15550100100";
            // The record only points at the text, which therefore has to live until CreateMessage
            // returns.
            record.text = text.c_str();
            record.time = &NoonUtc;
            ASSERT_EQ(store_.CreateMessage(record), S_OK);
        }
    }

    IMAPIFolder* Folder(SmsFolder folder) const { return store_.GetFolder(folder); }

    // The folder's messages as its contents table counts them.
    ULONG RowCount(SmsFolder folder) const
    {
        // Expectations are used here because fatal assertions need a function returning void. They
        // do not stop the function, so the null check keeps a failed call from being followed by a
        // call through a null table.
        InterfaceRef<IMAPITable> table;
        EXPECT_EQ(Folder(folder)->GetContentsTable(0, table.Put()), S_OK);
        ULONG rows = 0;
        if (table) {
            EXPECT_EQ(table->GetRowCount(0, &rows), S_OK);
        }
        return rows;
    }

    // The order matters: the store is built on the settings and comes last, so it is also
    // destroyed first, while settings and device still exist.
    TempDevice device_;
    Settings settings_;
    SmsStore store_{settings_};
};

struct CountCase {
    std::string name;
    int messages;
};

class GetContentCountTest : public StoreFoldersTest, public testing::WithParamInterface<CountCase> {};

TEST_P(GetContentCountTest, CountsTheFoldersMessages)
{
    Put(SmsFolder::Inbox, GetParam().messages);
    Put(SmsFolder::Sent, 2);
    // A value no case expects, so that the empty folder's 0 must have been written by the call.
    // The two sent messages would likewise show up in a count taken over more than the inbox.
    ULONG count = 99;
    ASSERT_EQ(Utils().GetContentCount(Folder(SmsFolder::Inbox), &count), S_OK);
    EXPECT_EQ(count, ULONG(GetParam().messages));
}

INSTANTIATE_TEST_SUITE_P(Folders, GetContentCountTest,
    testing::Values(CountCase{"empty", 0}, CountCase{"one", 1}, CountCase{"seven", 7}), NameOfCase());

// Without a folder the count is still set to 0, so a caller that ignores the result does not read
// a stale number.
TEST_F(StoreFoldersTest, GetContentCountRefusesMissingArguments)
{
    ULONG count = 99;
    EXPECT_EQ(Utils().GetContentCount(nullptr, &count), E_INVALIDARG);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(Utils().GetContentCount(Folder(SmsFolder::Inbox), nullptr), E_INVALIDARG);
}

struct EmptyCase {
    std::string name;
    bool emptyInbox;
    bool emptySent;
    bool inboxMissing;  // the first folder passed as null
    HRESULT result;
    ULONG inboxLeft;
    ULONG sentLeft;
};

class EmptyFoldersTest : public StoreFoldersTest, public testing::WithParamInterface<EmptyCase> {};

// The drafts are never passed in and must keep their one message whatever the flags. The arrow is
// set beforehand so that there is a known cursor to find again after success and failure alike.
TEST_P(EmptyFoldersTest, EmptiesTheFlaggedFolders)
{
    Put(SmsFolder::Inbox, 3);
    Put(SmsFolder::Sent, 2);
    Put(SmsFolder::Drafts, 1);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    const auto& c = GetParam();
    IMAPIFolder* inbox = c.inboxMissing ? nullptr : Folder(SmsFolder::Inbox);
    EXPECT_EQ(Utils().EmptyFolders(nullptr, c.emptyInbox, inbox, c.emptySent, Folder(SmsFolder::Sent)), c.result);
    EXPECT_EQ(RowCount(SmsFolder::Inbox), c.inboxLeft);
    EXPECT_EQ(RowCount(SmsFolder::Sent), c.sentLeft);
    EXPECT_EQ(RowCount(SmsFolder::Drafts), 1u);
    EXPECT_EQ(GetCursor(), arrow) << "the cursor from before the call is back";
}

// In the missing-folder cases only the argument is null; the inbox itself still exists, so its 3
// messages are counted afterwards. With both flags set the sent folder keeps its 2 as well,
// because the call fails at the first folder.
INSTANTIATE_TEST_SUITE_P(Flags, EmptyFoldersTest,
    testing::Values(EmptyCase{"neither", false, false, false, S_OK, 3, 2},
        EmptyCase{"the first", true, false, false, S_OK, 0, 2},
        EmptyCase{"the second", false, true, false, S_OK, 3, 0},
        EmptyCase{"both", true, true, false, S_OK, 0, 0},
        EmptyCase{"a flagged folder missing stops before the second", true, true, true, E_INVALIDARG, 3, 2},
        EmptyCase{"an unflagged folder may be missing", false, true, true, S_OK, 3, 0}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
