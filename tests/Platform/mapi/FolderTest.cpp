// Folder operations: the message count the program sizes its progress by,
// emptying with a progress object, read flags and message status.
#include <gtest/gtest.h>

#include "MapiTesting.h"
#include "mapi/TextMessages.h"

namespace nimbrel::test {
namespace {

// Records what the folder reports and can cancel after a number of reports.
class RecordingProgress final : public TestProgress {
public:
    // The 100 is the top of the scale: a finished emptying of 600 messages reports 100 as its last
    // value and 600 as its last count.
    RecordingProgress() : TestProgress(100) {}
    STDMETHODIMP Progress(ULONG value, ULONG count, ULONG total) override
    {
        values.push_back(value);
        counts.push_back(count);
        this->total = total;
        // Zero never cancels. With 1 the first report already answers MAPI_E_USER_CANCEL, after
        // one batch is gone.
        return cancelAfter && values.size() >= cancelAfter ? MAPI_E_USER_CANCEL : S_OK;
    }

    std::vector<ULONG> values, counts;
    ULONG total = 0;
    std::size_t cancelAfter = 0;
};

class Folders : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.result, S_OK);
        std::vector<mapi::NewTextMessage> texts;
        // Texts with an even index are read, so 300 of the 600 are unread. The number is large
        // enough to need more than one batch, which the cancel test relies on.
        for (int i = 0; i < 600; ++i)
            texts.push_back({mapi::FolderRole::Inbox, u"+15550100101", u"", u"in", 1'700'000'000'000'000 + i, i % 2 == 0});
        texts.push_back({mapi::FolderRole::Sent, u"+15550100101", u"", u"out", 1'700'000'000'000'000, true});
        mapi::AddTextMessages(texts);
    }

    ULONG Count(Kind kind, ULONG tag)
    {
        SizedSPropTagArray(1, tags) = {1, {tag}};
        ULONG count = 0;
        MapiBuffer<SPropValue> values;
        EXPECT_EQ(store.Folder(kind)->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, Out(values)), S_OK);
        // A property the folder lacks would come back with an error tag, and the number returned
        // below would then be no count.
        EXPECT_EQ(values->ulPropTag, tag);
        return values->Value.ul;
    }

    TempDevice device;
    SmsSession store;
};

TEST_F(Folders, ContentCountsAreTheFoldersOwn)
{
    EXPECT_EQ(Count(Kind::Inbox, PR_CONTENT_COUNT), 600u);
    EXPECT_EQ(Count(Kind::Inbox, PR_CONTENT_UNREAD), 300u);
    EXPECT_EQ(Count(Kind::Sent, PR_CONTENT_COUNT), 1u);
    EXPECT_EQ(Count(Kind::Drafts, PR_CONTENT_COUNT), 0u);
}

TEST_F(Folders, EmptyingDeletesEveryMessageOfTheFolderAndReportsProgress)
{
    RecordingProgress progress;
    // FOLDER_DIALOG without a window shows no screen, so only the progress object follows the
    // work.
    ASSERT_EQ(store.Folder(Kind::Inbox)->EmptyFolder(0, &progress, FOLDER_DIALOG), S_OK);
    EXPECT_EQ(Count(Kind::Inbox, PR_CONTENT_COUNT), 0u);
    EXPECT_EQ(Count(Kind::Sent, PR_CONTENT_COUNT), 1u);
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(progress.values.back(), 100u);
    EXPECT_EQ(progress.counts.back(), 600u);
    EXPECT_EQ(progress.total, 600u);
    // Emptying a folder with no messages succeeds, and the progress object may be null.
    EXPECT_EQ(store.Folder(Kind::Drafts)->EmptyFolder(0, nullptr, 0), S_OK);
    EXPECT_EQ(store.Folder(Kind::Inbox)->EmptyFolder(0, nullptr, 0x1000), MAPI_E_UNKNOWN_FLAGS);
}

TEST_F(Folders, ACancelledEmptyingStopsAfterTheBatchInHand)
{
    RecordingProgress progress;
    progress.cancelAfter = 1;
    EXPECT_EQ(store.Folder(Kind::Inbox)->EmptyFolder(0, &progress, 0), MAPI_E_USER_CANCEL);
    const ULONG left = Count(Kind::Inbox, PR_CONTENT_COUNT);
    // Both bounds matter: the batch in hand is really deleted, and the batches after it are not.
    EXPECT_GT(left, 0u);
    EXPECT_LT(left, 600u);
}

TEST_F(Folders, ReadFlagsChangeForTheWholeFolderOrTheMessagesNamed)
{
    // A null list means every message in the folder. Flags of 0 mark them read, and
    // CLEAR_READ_FLAG marks them unread again.
    ASSERT_EQ(store.Folder(Kind::Inbox)->SetReadFlags(nullptr, 0, nullptr, 0), S_OK);
    EXPECT_EQ(Count(Kind::Inbox, PR_CONTENT_UNREAD), 0u);
    ASSERT_EQ(store.Folder(Kind::Inbox)->SetReadFlags(nullptr, 0, nullptr, CLEAR_READ_FLAG), S_OK);
    EXPECT_EQ(Count(Kind::Inbox, PR_CONTENT_UNREAD), 600u);

    std::vector<Walked> sent;
    ASSERT_EQ(Walk(store, Kind::Sent, sent), S_OK);
    // Points into the walked message's bytes and is used up to the end of the test, so the vector
    // must not change before then.
    SBinary id{static_cast<ULONG>(sent[0].entryId.size()), sent[0].entryId.data()};
    ENTRYLIST list{1, &id};
    // A message of another folder is not this folder's to change.
    EXPECT_EQ(store.Folder(Kind::Inbox)->SetReadFlags(&list, 0, nullptr, CLEAR_READ_FLAG), MAPI_W_PARTIAL_COMPLETION);
    ASSERT_EQ(store.Folder(Kind::Sent)->SetReadFlags(&list, 0, nullptr, CLEAR_READ_FLAG), S_OK);
    EXPECT_EQ(Count(Kind::Sent, PR_CONTENT_UNREAD), 1u);

    ULONG old = 0, status = 0;
    // The first 0x1000 is the new value and the second the mask, so only that bit changes. The old
    // status comes back through the last argument, and the SMS type bit is still set in the next
    // read.
    ASSERT_EQ(store.Folder(Kind::Sent)->SetMessageStatus(id.cb, reinterpret_cast<LPENTRYID>(id.lpb), 0x1000, 0x1000, &old), S_OK);
    EXPECT_EQ(old, MSGSTATUS_RECTYPE_SMS);
    ASSERT_EQ(store.Folder(Kind::Sent)->GetMessageStatus(id.cb, reinterpret_cast<LPENTRYID>(id.lpb), 0, &status), S_OK);
    EXPECT_EQ(status, MSGSTATUS_RECTYPE_SMS | 0x1000);
    // The same id asked of the Inbox is not found, as the message lives in Sent.
    EXPECT_EQ(store.Folder(Kind::Inbox)->GetMessageStatus(id.cb, reinterpret_cast<LPENTRYID>(id.lpb), 0, &status),
        MAPI_E_NOT_FOUND);
}

}  // namespace
}  // namespace nimbrel::test
