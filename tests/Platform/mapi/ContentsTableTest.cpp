// Contents tables: the newest-first walk the program makes, the column sets,
// missing columns, sorting, positions, and a walk that deletes as it goes or
// meets changes made meanwhile.
#include <gtest/gtest.h>

#include <algorithm>

#include "MapiTesting.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// Five Inbox texts, created out of order: label = text, minute = delivery
// minute on 2024-03-01 (two share a minute), and one message with no
// delivery time at all.
struct Seed {
    const char16_t* text;
    int minute;
    // The last digit follows the letter of the text: "a" ends in 1 and "e" in 5. The first walk
    // test works the number out from the text again, so a new seed has to keep this pairing.
    const WCHAR* sender;
};
constexpr Seed Seeds[] = {
    {u"c", 30, u"+15550100103"},
    {u"a", 10, u"+15550100101"},
    {u"e", 50, u"+15550100105"},
    {u"b", 20, u"+15550100102"},
    {u"d", 30, u"+15550100104"},
};

// Holds one temporary device with the five seeds in its Inbox. Each test opens its own tables over
// them through the helpers below.
class ContentsTables : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.result, S_OK);
        for (const auto& seed : Seeds) {
            Text text;
            text.folder = Kind::Inbox;
            text.senderNumber = seed.sender;
            text.text = seed.text;
            text.ticks = UtcTicks(2024, 3, 1, 12, seed.minute, 0);
            // "a" is the one seed already read, and the first walk test expects MSGFLAG_READ on it
            // and on no other.
            text.read = seed.text[0] == u'a';
            ASSERT_EQ(CreateText(store, text), S_OK);
        }
    }

    // Creates a message that has a subject and nothing else. The sort cases expect it in the table
    // after SetProps alone, with no SaveChanges call.
    void AddUntimed()
    {
        Ref<IMessage> message;
        ASSERT_EQ(store.Folder(Kind::Inbox)->CreateMessage(nullptr, 0, Out(message)), S_OK);
        SPropValue subject{};
        subject.ulPropTag = PR_SUBJECT_W;
        subject.Value.lpszW = const_cast<LPWSTR>(u"untimed");
        ASSERT_EQ(message->SetProps(1, &subject, nullptr), S_OK);
    }

    // Opens an unsorted Inbox table that shows exactly these columns. The checks are EXPECT, since
    // a fatal ASSERT cannot be used in a function that returns a value.
    Ref<IMAPITable> Table(const std::vector<ULONG>& columns)
    {
        Ref<IMAPITable> table;
        EXPECT_EQ(store.Folder(Kind::Inbox)->GetContentsTable(0, Out(table)), S_OK);
        // SPropTagArray is a count followed by its tags, all ULONG, so a flat vector has the same
        // layout: two columns become {2, tag, tag}.
        std::vector<ULONG> array = {static_cast<ULONG>(columns.size())};
        array.insert(array.end(), columns.begin(), columns.end());
        EXPECT_EQ(table->SetColumns(reinterpret_cast<LPSPropTagArray>(array.data()), 0), S_OK);
        return table;
    }

    // The subjects of the rows from the table's position to its end, read one row at a time.
    static std::vector<std::u16string> Subjects(IMAPITable* table)
    {
        // Every read moves the table on by one row, so the caller finds it at its end afterwards
        // and must seek before reading again. The subject has to be the table's first column.
        std::vector<std::u16string> subjects;
        while (true) {
            Rows rows;
            EXPECT_EQ(table->QueryRows(1, 0, Out(rows)), S_OK);
            // An empty row set is the normal end. A null one, after a failed read, stops here too,
            // as the loop would otherwise go on without end.
            if (!rows || rows->cRows == 0)
                return subjects;
            EXPECT_EQ(rows->cRows, 1u);
            const SPropValue& value = rows->aRow[0].lpProps[0];
            // A row without a subject carries a PT_ERROR tag, and its union then holds an error
            // code, not a string pointer. The tag is checked before the pointer is used.
            subjects.push_back(value.ulPropTag == PR_SUBJECT_W ? value.Value.lpszW : u"?");
        }
    }

    // Declared before the session, so the device is set up before the store opens and outlives it
    // when the fixture is destroyed.
    TempDevice device;
    SmsSession store;
};

TEST_F(ContentsTables, TheProgramsWalkReadsNewestFirstWithTheFullColumns)
{
    std::vector<Walked> messages;
    ASSERT_EQ(Walk(store, Kind::Inbox, messages), S_OK);
    std::vector<std::u16string> texts;
    for (const auto& message : messages) {
        texts.push_back(message.text);
        EXPECT_TRUE(message.hasText);
        EXPECT_FALSE(message.hasRecipient);
        // For "c" the last digit is 'c' - 'a' + '1' = '3', which gives +15550100103, the sender in
        // its seed.
        EXPECT_EQ(message.senderNumber, u"+1555010010" + std::u16string(1, static_cast<char16_t>(message.text[0] - u'a' + u'1')));
        EXPECT_EQ(message.flags, message.text == u"a" ? MSGFLAG_READ : 0u);
    }
    // d and c share a minute: the later created comes first.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"e", u"d", u"c", u"b", u"a"}));
    EXPECT_EQ(messages.front().ticks, UtcTicks(2024, 3, 1, 12, 50, 0));
}

TEST_F(ContentsTables, AHeadersOnlyWalkHasNoTextAndEachRowHasExactlyTheColumnsAsked)
{
    std::vector<Walked> messages;
    WalkOptions headers;
    headers.headersOnly = true;
    ASSERT_EQ(Walk(store, Kind::Inbox, messages, headers), S_OK);
    ASSERT_EQ(messages.size(), 5u);
    for (const auto& message : messages)
        EXPECT_FALSE(message.hasText);

    // Two of the four columns have no value: the seeds give a sender number but no sender name,
    // and nothing sets 0x6123. The row must still have four values in the order asked.
    auto table = Table({PR_SUBJECT_W, PR_SENDER_NAME_W, PROP_TAG(PT_LONG, 0x6123), PR_ENTRYID});
    Rows rows;
    ASSERT_EQ(table->QueryRows(1, 0, Out(rows)), S_OK);
    ASSERT_EQ(rows->cRows, 1u);
    ASSERT_EQ(rows->aRow[0].cValues, 4u);
    const SPropValue* values = rows->aRow[0].lpProps;
    EXPECT_EQ(values[0].ulPropTag, PR_SUBJECT_W);
    // A column the message does not have is an error value in its place.
    EXPECT_EQ(values[1].ulPropTag, PROP_TAG(PT_ERROR, PROP_ID(PR_SENDER_NAME_W)));
    EXPECT_EQ(values[1].Value.err, MAPI_E_NOT_FOUND);
    EXPECT_EQ(values[2].ulPropTag, PROP_TAG(PT_ERROR, 0x6123));
    EXPECT_EQ(values[2].Value.err, MAPI_E_NOT_FOUND);
    EXPECT_EQ(values[3].ulPropTag, PR_ENTRYID);
    EXPECT_EQ(values[3].Value.bin.cb, 40u);
}

TEST_F(ContentsTables, AReadPastTheEndGivesNoRowsAgainAndAgain)
{
    auto table = Table({PR_SUBJECT_W});
    // Subjects has already met one empty read to find the end, so the loop below makes the second
    // and third.
    EXPECT_EQ(Subjects(table.Get()).size(), 5u);
    for (int i = 0; i < 2; ++i) {
        Rows rows;
        EXPECT_EQ(table->QueryRows(1, 0, Out(rows)), S_OK);
        // The end is reported as S_OK with a row set of zero rows, not as a null pointer or an
        // error.
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->cRows, 0u);
    }
}

struct SortCase {
    std::string name;
    // The first key weighs most. With no keys, the test never calls SortTable and sees the table's
    // own order.
    std::vector<SSortOrder> keys;
    std::vector<std::u16string> order;
};

// GoogleTest finds this function by the argument's namespace and prints the case by name when it
// fails.
void PrintTo(const SortCase& c, std::ostream* out)
{
    *out << c.name;
}

class SortedTables : public ContentsTables, public testing::WithParamInterface<SortCase> {};

TEST_P(SortedTables, ReadInTheOrderAsked)
{
    // Created after the five seeds, so it is the newest by creation though it has no time: last in
    // the unsorted case and first by descending entry id.
    AddUntimed();
    auto table = Table({PR_SUBJECT_W});
    const auto& keys = GetParam().keys;
    if (!keys.empty()) {
        // SSortOrderSet starts with three counts, for keys, categories and expanded categories,
        // then a tag and a direction for each key. Two keys become {2, 0, 0, tag, order, tag,
        // order}.
        std::vector<ULONG> set = {static_cast<ULONG>(keys.size()), 0, 0};
        for (const auto& key : keys)
            set.insert(set.end(), {key.ulPropTag, key.ulOrder});
        ASSERT_EQ(table->SortTable(reinterpret_cast<LPSSortOrderSet>(set.data()), 0), S_OK);
    }
    EXPECT_EQ(Subjects(table.Get()), GetParam().order);
    // The same order in one read of every row.
    ASSERT_EQ(table->SeekRow(BOOKMARK_BEGINNING, 0, nullptr), S_OK);
    Rows rows;
    // There are six rows, so asking for 100 reads them all in one call and checks that a large
    // read agrees with single ones.
    ASSERT_EQ(table->QueryRows(100, 0, Out(rows)), S_OK);
    std::vector<std::u16string> all;
    for (ULONG i = 0; i < rows->cRows; ++i)
        all.push_back(rows->aRow[i].lpProps[0].Value.lpszW);
    EXPECT_EQ(all, GetParam().order);
}

// Two rules show in the expected orders. A row without the sort value ranks below all others, so
// it comes first ascending and last descending. Rows with equal times follow creation in the
// direction of the sort: "c" was created before "d", so minute 30 reads d, c descending and c, d
// ascending.
INSTANTIATE_TEST_SUITE_P(Orders, SortedTables,
    testing::Values(
        SortCase{"newest first, untimed last", {{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}},
            {u"e", u"d", u"c", u"b", u"a", u"untimed"}},
        SortCase{"oldest first, untimed first", {{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_ASCEND}},
            {u"untimed", u"a", u"b", u"c", u"d", u"e"}},
        SortCase{"unsorted in the order created", {}, {u"c", u"a", u"e", u"b", u"d", u"untimed"}},
        SortCase{"by entry id, newest created first", {{PR_ENTRYID, TABLE_SORT_DESCEND}},
            {u"untimed", u"d", u"b", u"e", u"a", u"c"}},
        SortCase{"by subject", {{PR_SUBJECT_W, TABLE_SORT_ASCEND}}, {u"a", u"b", u"c", u"d", u"e", u"untimed"}},
        SortCase{"by sender descending, then subject",
            {{PR_SENDER_EMAIL_ADDRESS_W, TABLE_SORT_DESCEND}, {PR_SUBJECT_W, TABLE_SORT_ASCEND}},
            {u"e", u"d", u"c", u"b", u"a", u"untimed"}}),
    NameOfCase());

TEST_F(ContentsTables, CountPositionSeekAndReadWithoutAdvancing)
{
    auto table = Table({PR_SUBJECT_W});
    SizedSSortOrderSet(1, newest) = {1, 0, 0, {{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}};
    ASSERT_EQ(table->SortTable(reinterpret_cast<LPSSortOrderSet>(&newest), 0), S_OK);
    ULONG count = 0;
    ASSERT_EQ(table->GetRowCount(0, &count), S_OK);
    EXPECT_EQ(count, 5u);

    Rows peek;
    // TBL_NOADVANCE hands out rows 0 and 1 but leaves the position at 0. The variable for the row
    // starts at 9, so the 0 checked below must have been written by QueryPosition.
    ASSERT_EQ(table->QueryRows(2, TBL_NOADVANCE, Out(peek)), S_OK);
    EXPECT_EQ(peek->cRows, 2u);
    ULONG row = 9, numerator = 0, denominator = 0;
    ASSERT_EQ(table->QueryPosition(&row, &numerator, &denominator), S_OK);
    EXPECT_EQ(row, 0u);

    LONG sought = 0;
    // Skips e, d and c, rows 0 to 2, and lands on row 3, which is "b".
    ASSERT_EQ(table->SeekRow(BOOKMARK_BEGINNING, 3, &sought), S_OK);
    EXPECT_EQ(sought, 3);
    EXPECT_EQ(Subjects(table.Get()), (std::vector<std::u16string>{u"b", u"a"}));
    ASSERT_EQ(table->SeekRow(BOOKMARK_END, -1, &sought), S_OK);
    EXPECT_EQ(sought, -1);
    EXPECT_EQ(Subjects(table.Get()), (std::vector<std::u16string>{u"a"}));
    // The last read left the table at its end, position 5. Ten rows back would pass the start, so
    // the move stops at row 0 and reports the -5 it really made.
    ASSERT_EQ(table->SeekRow(BOOKMARK_CURRENT, -10, &sought), S_OK);
    EXPECT_EQ(sought, -5);
    ASSERT_EQ(table->QueryPosition(&row, &numerator, &denominator), S_OK);
    EXPECT_EQ(row, 0u);

    EXPECT_EQ(table->QueryRows(0, 0, Out(peek)), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(table->QueryRows(1, 0, nullptr), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(table->SetColumns(nullptr, 0), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(table->SeekRow(7, 0, nullptr), MAPI_E_INVALID_BOOKMARK);
    // The second count asks for one category. Grouped tables are refused, while the same single
    // key without a category would be accepted.
    SizedSSortOrderSet(1, categorized) = {1, 1, 0, {{PR_SUBJECT_W, TABLE_SORT_ASCEND}}};
    EXPECT_EQ(table->SortTable(reinterpret_cast<LPSSortOrderSet>(&categorized), 0), MAPI_E_TOO_COMPLEX);
}

// If the position were a plain row number, each deletion would move the rest up by one and the
// walk would skip every second message. Five visits and an empty folder rule that out.
TEST_F(ContentsTables, AWalkThatDeletesEachMessageVisitsEveryOneOnceAndEmptiesTheFolder)
{
    std::vector<Walked> messages;
    WalkOptions deleting;
    deleting.deleteAfter = true;
    ASSERT_EQ(Walk(store, Kind::Inbox, messages, deleting), S_OK);
    EXPECT_EQ(messages.size(), 5u);
    std::vector<Walked> left;
    ASSERT_EQ(Walk(store, Kind::Inbox, left), S_OK);
    EXPECT_TRUE(left.empty());
}

TEST_F(ContentsTables, AWalkStoppedAtTheFirstMessageDeletesOnlyThatOne)
{
    std::vector<Walked> messages;
    WalkOptions once;
    once.deleteAfter = true;
    // Stops at "e", the newest. The message the walk stops at is still deleted, which leaves four
    // with "d" in front.
    once.stopAfter = [](const Walked&) { return true; };
    ASSERT_EQ(Walk(store, Kind::Inbox, messages, once), S_OK);
    ASSERT_EQ(messages.size(), 1u);
    std::vector<Walked> left;
    ASSERT_EQ(Walk(store, Kind::Inbox, left), S_OK);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left.front().text, u"d");
}

TEST_F(ContentsTables, AWalkSeesDeletionsAheadAndNotTextsArrivingBehindIt)
{
    auto table = Table({PR_SUBJECT_W, PR_ENTRYID});
    SizedSSortOrderSet(1, newest) = {1, 0, 0, {{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}};
    ASSERT_EQ(table->SortTable(reinterpret_cast<LPSSortOrderSet>(&newest), 0), S_OK);
    Rows first;
    ASSERT_EQ(table->QueryRows(1, 0, Out(first)), S_OK);
    EXPECT_EQ(std::u16string(first->aRow[0].lpProps[0].Value.lpszW), u"e");

    // Meanwhile: "c" goes away and a newer text arrives.
    std::vector<Walked> all;
    // This walk uses a table of its own, so the position of the table under test stays just after
    // "e".
    ASSERT_EQ(Walk(store, Kind::Inbox, all), S_OK);
    auto c = std::find_if(all.begin(), all.end(), [](const Walked& m) { return m.text == u"c"; });
    ASSERT_NE(c, all.end());
    // The id points into the walked message's own bytes, so the vector must stay alive and
    // unchanged until DeleteMessages returns.
    SBinary id{static_cast<ULONG>(c->entryId.size()), c->entryId.data()};
    ENTRYLIST list{1, &id};
    ASSERT_EQ(store.Folder(Kind::Inbox)->DeleteMessages(&list, 0, nullptr, 0), S_OK);
    Text late;
    late.text = u"late";
    // A day later than "e", so in newest-first order its row belongs before the position already
    // reached, and the rest of the walk must not show it.
    late.ticks = UtcTicks(2024, 3, 2, 8, 0, 0);
    ASSERT_EQ(CreateText(store, late), S_OK);

    EXPECT_EQ(Subjects(table.Get()), (std::vector<std::u16string>{u"d", u"b", u"a"}));
}

}  // namespace
}  // namespace nimbrel::test
