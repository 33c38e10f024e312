// The built nimbrel-device's sms and requests commands against the store:
// what they put in is what the program reads, and their listings report
// what the program and the transport did.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>

#include "MapiTesting.h"
#include "device/Config.h"
#include "pim/ContactStore.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// Runs the program, expects exit code 0 and parses what it printed. The check is an EXPECT because
// gtest's ASSERT macros cannot be used in a function that returns a value, so a failed run still
// reaches the parse. The parse is told not to throw: output that is not JSON comes back as a
// discarded value instead of an exception.
nlohmann::json Json(const std::vector<std::string>& arguments)
{
    std::string output;
    EXPECT_EQ(RunProgram("nimbrel-device", arguments, &output), 0);
    return nlohmann::json::parse(output, nullptr, false);
}

class SmsCommands : public testing::Test {
protected:
    // Berlin: 2024-03-01 13:00 local is 12:00 UTC.
    void SetUp() override { device::SetConfig("timezone", "Europe/Berlin"); }

    // Constructed before SetUp runs, so the time zone above is set while this test's device
    // already exists.
    TempDevice device;
};

TEST_F(SmsCommands, AReceivedTextIsInTheInboxAsTheProgramReadsIt)
{
    // The time is given in the device's local time. In Berlin's winter time, one hour ahead of
    // UTC, 13:00 must be stored as 12:00 UTC, and the listing must turn it back into 13:00.
    ASSERT_EQ(RunProgram("nimbrel-device",
                  {"sms", "receive", "--from", "+15550100101", "--text", "Grüße 👋", "--time", "2024-03-01 13:00:00"}),
        0);
    SmsSession store;
    ASSERT_EQ(store.result, S_OK);
    std::vector<Walked> messages;
    ASSERT_EQ(Walk(store, Kind::Inbox, messages), S_OK);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"Grüße 👋");
    EXPECT_EQ(messages[0].senderNumber, u"+15550100101");
    EXPECT_EQ(messages[0].ticks, UtcTicks(2024, 3, 1, 12, 0, 0));
    // No flag at all: the text is neither read nor written on this device, which the listing
    // reports as "read" false.
    EXPECT_EQ(messages[0].flags, 0u);
    EXPECT_FALSE(messages[0].hasRecipient);

    const auto list = Json({"sms", "list", "--json"});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["folder"], "inbox");
    EXPECT_EQ(list[0]["time"], "2024-03-01 13:00:00");
    EXPECT_EQ(list[0]["senderNumber"], "+15550100101");
    // No contact was added and no name was given, so the name is an empty string and not a missing
    // field.
    EXPECT_EQ(list[0]["senderName"], "");
    EXPECT_EQ(list[0]["text"], "Grüße 👋");
    EXPECT_EQ(list[0]["read"], false);
}

TEST_F(SmsCommands, TheNameOfATextsOtherPartyIsTheContactsWithThatNumber)
{
    pim::ContactRecord contact;
    contact.fileAs = u"Anna Berg";
    // Written with punctuation on purpose: neither "+15550100101" nor "5550100101" below equals
    // this text. The match has to ignore the formatting, and for the second number the missing
    // country code too.
    contact.mobile = u"+1 (555) 010-0101";
    pim::AddContact(contact);
    ASSERT_EQ(RunProgram("nimbrel-device", {"sms", "receive", "--from", "+15550100101", "--text", "Hi"}), 0);
    ASSERT_EQ(RunProgram("nimbrel-device", {"sms", "add", "--folder", "sent", "--number", "5550100101", "--text", "Yo"}), 0);
    ASSERT_EQ(RunProgram("nimbrel-device", {"sms", "receive", "--from", "+15550100999", "--text", "Who?"}), 0);
    const auto list = Json({"sms", "list", "--json"});
    ASSERT_EQ(list.size(), 3u);
    // Keyed by text, which differs in all three messages, so the checks do not depend on the order
    // of the listing.
    std::map<std::string, std::string> names;
    // The other party is the sender of an inbox text and the recipient of a sent one, so the name
    // is taken from a different field for each folder.
    for (const auto& message : list)
        names[message["text"]] = message["folder"] == "inbox" ? message["senderName"] : message["recipientName"];
    EXPECT_EQ(names["Hi"], "Anna Berg");
    EXPECT_EQ(names["Yo"], "Anna Berg");
    EXPECT_EQ(names["Who?"], "");
}

// One run of `sms add`: the options that vary, the folder the text must land in and what must be
// found there, both through MAPI and in the listing.
struct AddCase {
    std::string name;
    // Appended to the arguments that all cases share: the text "Hi" and the time 13:00 local.
    std::vector<std::string> options;
    Kind folder;
    ULONG flags;
    nlohmann::json listed;  // the fields of `sms list --json` that must match
};

// gtest finds this overload through the type's namespace and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const AddCase& c, std::ostream* out)
{
    *out << c.name;
}

// Takes the time zone set-up from SmsCommands. WithParamInterface adds only the parameter, because
// TestWithParam would bring in testing::Test as a base a second time.
class SmsAdd : public SmsCommands, public testing::WithParamInterface<AddCase> {};

TEST_P(SmsAdd, PutsATextInItsFolderWithTheDevicesProperties)
{
    const auto& c = GetParam();
    std::vector<std::string> arguments = {"sms", "add", "--text", "Hi", "--time", "2024-03-01 13:00:00"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(RunProgram("nimbrel-device", arguments), 0);

    SmsSession store;
    ASSERT_EQ(store.result, S_OK);
    std::vector<Walked> messages;
    ASSERT_EQ(Walk(store, c.folder, messages), S_OK);
    ASSERT_EQ(messages.size(), 1u);
    // Compared as a whole, so a flag too many fails just as a missing one does.
    EXPECT_EQ(messages[0].flags, c.flags);

    const auto list = Json({"sms", "list", "--json"});
    ASSERT_EQ(list.size(), 1u);
    // Checks only the fields the case names. Others, such as the id, may hold anything, and the
    // key is printed on a mismatch to tell which field was wrong.
    for (const auto& [key, value] : c.listed.items())
        EXPECT_EQ(list[0][key], value) << key;
}

// The same --number and --name options fill the sender of an inbox text but the recipient of a
// sent text or a draft, and the opposite number stays empty. A sent text is listed as unread
// because its flags hold only MSGFLAG_FROMME. A draft adds MSGFLAG_UNSENT and is not submitted, so
// adding it does not queue it for sending.
INSTANTIATE_TEST_SUITE_P(Cases, SmsAdd,
    testing::Values(
        AddCase{"inbox read with a name", {"--folder", "inbox", "--number", "+1", "--name", "Ann", "--read"},
            Kind::Inbox, MSGFLAG_READ,
            {{"folder", "inbox"}, {"senderName", "Ann"}, {"senderNumber", "+1"}, {"recipientNumber", ""},
                {"read", true}, {"time", "2024-03-01 13:00:00"}}},
        AddCase{"sent", {"--folder", "sent", "--number", "+2", "--name", "Bo"}, Kind::Sent, MSGFLAG_FROMME,
            {{"folder", "sent"}, {"recipientName", "Bo"}, {"recipientNumber", "+2"}, {"senderNumber", ""},
                {"read", false}}},
        AddCase{"draft without a name", {"--folder", "drafts", "--number", "+3"}, Kind::Drafts,
            MSGFLAG_FROMME | MSGFLAG_UNSENT,
            {{"folder", "drafts"}, {"recipientName", ""}, {"recipientNumber", "+3"}, {"submitted", false},
                {"time", "2024-03-01 13:00:00"}}}),
    NameOfCase());

TEST_F(SmsCommands, ListsFilterByFolderAndBadArgumentsFail)
{
    // The January text is added first and the February one second, yet the listing below must
    // start with "new": the latest text comes first.
    ASSERT_EQ(RunProgram("nimbrel-device", {"sms", "add", "--folder", "sent", "--number", "+1", "--text", "old",
                                               "--time", "2024-01-01 10:00:00"}),
        0);
    ASSERT_EQ(RunProgram("nimbrel-device", {"sms", "receive", "--from", "+2", "--text", "new", "--time",
                                               "2024-02-01 10:00:00"}),
        0);
    const auto all = Json({"sms", "list", "--json"});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["text"], "new");
    EXPECT_EQ(Json({"sms", "list", "--folder", "sent", "--json"}).size(), 1u);
    EXPECT_EQ(Json({"sms", "list", "--folder", "drafts", "--json"}).size(), 0u);

    // Each of these must end with exit code 1: a folder that does not exist, an empty sender, a
    // time that is no time, a well-formed date that the calendar lacks (February 2024 has 29 days)
    // and a count of zero.
    EXPECT_EQ(RunProgram("nimbrel-device", {"sms", "list", "--folder", "trash"}), 1);
    EXPECT_EQ(RunProgram("nimbrel-device", {"sms", "receive", "--from", "", "--text", "x"}), 1);
    EXPECT_EQ(RunProgram("nimbrel-device", {"sms", "receive", "--from", "+1", "--text", "x", "--time", "yesterday"}), 1);
    EXPECT_EQ(RunProgram("nimbrel-device", {"sms", "receive", "--from", "+1", "--text", "x", "--time", "2024-02-30 10:00:00"}), 1);
    EXPECT_EQ(RunProgram("nimbrel-device", {"sms", "generate", "--count", "0"}), 1);
    // Still the two texts from the start, so the refused commands stored nothing before they
    // failed.
    EXPECT_EQ(Json({"sms", "list", "--json"}).size(), 2u);
}

TEST_F(SmsCommands, SentListsWhatTheTransportSentForTheProgram)
{
    {
        // The session lives only in this block and is gone before the program is run to read the
        // same store.
        SmsSession store;
        ASSERT_EQ(store.result, S_OK);
        ASSERT_EQ(SendText(store, u"Ann", u"+15550100101", u"Running late", true), S_OK);
    }
    const auto sent = Json({"sms", "sent", "--json"});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["number"], "+15550100101");
    EXPECT_EQ(sent[0]["name"], "Ann");
    EXPECT_EQ(sent[0]["text"], "Running late");
    // Reflects the last argument of SendText above.
    EXPECT_EQ(sent[0]["unicode"], true);
    // The clock is not frozen here, so the exact time is unknown. Only the length of "2024-03-01
    // 13:00:00", 19 characters, is checked.
    EXPECT_EQ(sent[0]["time"].get<std::string>().size(), 19u);
    // Sending leaves two traces: the entry in the transport's log, read above, and the message
    // itself in the Sent folder.
    const auto listed = Json({"sms", "list", "--folder", "sent", "--json"});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["recipientName"], "Ann");
}

TEST_F(SmsCommands, GenerateFillsBothFoldersOverTheDaysUpToNowTheSameForTheSameSeed)
{
    // The clock is set and then frozen so that "now" is the same for both generating runs. With a
    // running clock, neither the upper time limit nor the final comparison would be reliable.
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "set", "2024-03-01 13:00:00"}), 0);
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "freeze"}), 0);
    ASSERT_EQ(RunProgram("nimbrel-device", {"sms", "generate", "--count", "400", "--days", "3", "--seed", "7"}), 0);
    const auto first = Json({"sms", "list", "--json"});
    ASSERT_EQ(first.size(), 400u);
    int inbox = 0;
    for (const auto& message : first) {
        // The comparison yields a bool, which adds 1 for each inbox text.
        inbox += message["folder"] == "inbox";
        const auto time = message["time"].get<std::string>();
        // Times are compared as strings, which works because every part is zero-padded and the
        // largest unit comes first. Three days before 1 March 2024 is 27 February, since the year
        // has a 29 February, and the range may begin at that day's midnight.
        EXPECT_GE(time, "2024-02-27 00:00:00");
        EXPECT_LE(time, "2024-03-01 13:00:00");
        EXPECT_NE(message["text"], "");
    }
    // Half of 400 is 200. The limits leave 80 on either side, so the test asks for a fair mix of
    // folders and not for an exact split.
    EXPECT_GT(inbox, 120);
    EXPECT_LT(inbox, 280);

    // A second device, made while the first still exists. SetUp configured only the first one, so
    // the time zone and the clock have to be set again before generating.
    TempDevice other;
    device::SetConfig("timezone", "Europe/Berlin");
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "set", "2024-03-01 13:00:00"}), 0);
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "freeze"}), 0);
    ASSERT_EQ(RunProgram("nimbrel-device", {"sms", "generate", "--count", "400", "--days", "3", "--seed", "7"}), 0);
    // Compares the complete listings, so every field and the order of the texts must repeat, not
    // just the number of them.
    EXPECT_EQ(Json({"sms", "list", "--json"}), first);
}

TEST_F(SmsCommands, RequestsListWhatWasAskedOfTheComposer)
{
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "set", "2024-03-01 13:00:00"}), 0);
    ASSERT_EQ(RunProgram("nimbrel-device", {"clock", "freeze"}), 0);
    // Zeroed first, so every field that is not set below is null or 0.
    MAILCOMPOSEFIELDS fields{};
    fields.cbSize = sizeof(fields);
    fields.dwFlags = MCF_ACCOUNT_IS_TRANSPORT;
    fields.pszTo = u"+15550100101; +15550100102";
    fields.pszAccount = u"SMS";
    ASSERT_EQ(MailComposeMessage(&fields), S_OK);
    const auto requests = Json({"requests", "--json"});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["kind"], "compose");
    EXPECT_EQ(requests[0]["time"], "2024-03-01 13:00:00");
    // Both recipients are reported in one string exactly as the caller wrote them, not split at
    // the semicolon.
    EXPECT_EQ(requests[0]["fields"]["pszTo"], "+15550100101; +15550100102");
    EXPECT_EQ(requests[0]["fields"]["pszAccount"], "SMS");
}

TEST_F(SmsCommands, DeleteRemovesAFoldersTextsOrTheGivenOnesOnly)
{
    // The three texts share number and content, so only the folder and the id can tell them apart.
    for (const char* folder : {"inbox", "inbox", "sent"})
        ASSERT_EQ(RunProgram("nimbrel-device", {"sms", "add", "--folder", folder, "--number", "+1555", "--text", "t"}), 0);
    ASSERT_EQ(Json({"sms", "list", "--json"}).size(), 3u);
    EXPECT_EQ(RunProgram("nimbrel-device", {"sms", "delete", "--id", "999999"}), 1) << "an unknown id is an error";
    EXPECT_EQ(RunProgram("nimbrel-device", {"sms", "delete"}), 1) << "nothing named";
    ASSERT_EQ(RunProgram("nimbrel-device", {"sms", "delete", "--folder", "inbox"}), 0);
    // Both inbox texts went with one command, and the sent text also outlived the two failed
    // deletes before it.
    const auto after = Json({"sms", "list", "--json"});
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]["folder"], "sent");
    // The id comes from the listing as a number and goes back as an argument, so what `sms list`
    // prints must be what `sms delete` accepts.
    ASSERT_EQ(RunProgram("nimbrel-device", {"sms", "delete", "--id", std::to_string(after[0]["id"].get<std::int64_t>())}), 0);
    EXPECT_TRUE(Json({"sms", "list", "--json"}).empty());
}

}  // namespace
}  // namespace nimbrel::test
