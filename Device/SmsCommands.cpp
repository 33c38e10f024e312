// sms receive|add|list|sent|generate|delete: the phone network around the
// message store. `receive` is a text arriving from the network; `add` puts a
// text into a folder as if it had always been there; `list` and `sent` show
// the store and the transport's log; `generate` fills the store quickly;
// `delete` removes texts as the user does in the messaging application.
#include <charconv>
#include <iostream>
#include <optional>

#include "Commands.h"
#include "LocalTimeText.h"
#include "SampleData.h"
#include "SmsGenerator.h"
#include "device/Clock.h"
#include "kernel/Unicode.h"
#include "mapi/ContactNames.h"
#include "mapi/TextMessages.h"
#include "mapi/Transport.h"
#include "pim/CallerLookup.h"

namespace nimbrel::tool {
namespace {

using mapi::FolderRole;

// Checks the options of the sms commands, passes them to the message store or the transport, and
// prints the results. Option values are mostly kept as text and converted inside the callbacks, so
// that bad ones become a CommandError naming the command or option. Before a subcommand runs,
// ConnectContactNames installs the lookup that gives numbers their contact names; add and generate
// depend on it. The state of a command lives in shared pointers held by its callback, as parsing
// happens after AddSmsCommands has returned.
struct FolderName {
    FolderRole role;
    const char* name;
};

// NameOf searches this table, and ParseFolder compares its input with NameOf, so a name changed
// here changes both what is printed and what is accepted.
constexpr FolderName FolderNames[] = {
    {FolderRole::Inbox, "inbox"},
    {FolderRole::Outbox, "outbox"},
    {FolderRole::Sent, "sent"},
    {FolderRole::Drafts, "drafts"},
    {FolderRole::Deleted, "deleted"},
};

const char* NameOf(FolderRole role)
{
    for (const auto& folder : FolderNames) {
        if (folder.role == role)
            return folder.name;
    }
    // Reached for a role that the table does not list.
    return "root";
}

// The folders a text may be put in or listed from.
FolderRole ParseFolder(const std::string& text, std::string_view command)
{
    // Just three of the five named folders are accepted: outbox and deleted can appear in a
    // listing but not be asked for. The comparison is exact, so "Inbox" is refused.
    for (const auto role : {FolderRole::Inbox, FolderRole::Sent, FolderRole::Drafts}) {
        if (text == NameOf(role))
            return role;
    }
    throw CommandError(std::string(command) + ": unknown folder '" + text + "' (use inbox, sent or drafts)");
}

// An omitted time means the device's clock at the moment the command runs, not when the options
// were set up.
std::int64_t TimeOption(const std::string& text, std::string_view command)
{
    return text.empty() ? device::NowMicros() : ParseLocalTime(text, command);
}

std::u16string NumberOption(const std::string& text, std::string_view command)
{
    // required() ensures that the option is present, but an empty string still gets through it.
    if (text.empty())
        throw CommandError(std::string(command) + ": the number is empty");
    return kernel::FromUtf8(text);
}

// Accepts plain decimal digits from 1 to the limit, both included. The option stays a string until
// here so that this message can state the range.
int PositiveOption(const std::string& text, std::string_view what, int limit)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Each test catches something different: ec covers empty text and numbers too large for int,
    // ptr covers trailing characters as in "12x", and the last two cover the range.
    if (result.ec != std::errc() || result.ptr != end || value < 1 || value > limit)
        throw CommandError(std::string(what) + " must be a whole number from 1 to " + std::to_string(limit));
    return value;
}

nlohmann::json MessageJson(const mapi::TextMessage& message)
{
    nlohmann::json json = {
        {"id", message.id},
        {"folder", NameOf(message.folder)},
        {"time", message.timeUtcMicros ? nlohmann::json(LocalTimeText(*message.timeUtcMicros)) : nlohmann::json()},
        {"senderName", kernel::ToUtf8(message.senderName)},
        {"senderNumber", kernel::ToUtf8(message.senderNumber)},
        {"recipientName", kernel::ToUtf8(message.recipientName)},
        {"recipientNumber", kernel::ToUtf8(message.recipientNumber)},
        {"text", kernel::ToUtf8(message.text)},
        {"read", message.read},
        {"submitted", message.submitted},
    };
    // An error code of 0 means there was none and is written as null, so a reader can test for
    // null instead of knowing the code.
    json["error"] = message.transportError ? nlohmann::json(message.transportError) : nlohmann::json();
    return json;
}

void ListMessages(const std::string& folder, bool json)
{
    // An empty role asks the store for the texts of all folders.
    std::optional<FolderRole> role;
    if (!folder.empty())
        role = ParseFolder(folder, "sms list");
    const auto messages = mapi::ListTextMessages(role);
    if (json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& message : messages)
            list.push_back(MessageJson(message));
        PrintJson(list);
        return;
    }
    for (const auto& message : messages) {
        // The other party is the sender for an Inbox text and the recipient for the other folders,
        // so name and number must be chosen by the same test.
        const bool received = message.folder == FolderRole::Inbox;
        const auto& name = received ? message.senderName : message.recipientName;
        const auto& number = received ? message.senderNumber : message.recipientNumber;
        std::cout << message.id << ' ' << NameOf(message.folder) << ' '
                  << (message.timeUtcMicros ? LocalTimeText(*message.timeUtcMicros) : std::string("-")) << ' '
                  << (received ? "from " : "to ") << kernel::ToUtf8(number);
        if (!name.empty())
            std::cout << " (" << kernel::ToUtf8(name) << ')';
        std::cout << (message.read ? "" : " unread") << ": " << kernel::ToUtf8(message.text) << '\n';
    }
}

// Reads the transport's log rather than the folders that ListMessages shows. Its entries always
// have a time, and they also record whether the text went out as Unicode.
void ListSent(bool json)
{
    const auto texts = mapi::ListSentTexts();
    if (json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& text : texts) {
            list.push_back({{"number", kernel::ToUtf8(text.number)}, {"name", kernel::ToUtf8(text.name)},
                {"text", kernel::ToUtf8(text.text)}, {"unicode", text.unicode},
                {"time", LocalTimeText(text.timeUtcMicros)}});
        }
        PrintJson(list);
        return;
    }
    for (const auto& text : texts) {
        std::cout << LocalTimeText(text.timeUtcMicros) << " to " << kernel::ToUtf8(text.number);
        if (!text.name.empty())
            std::cout << " (" << kernel::ToUtf8(text.name) << ')';
        std::cout << (text.unicode ? " unicode" : "") << ": " << kernel::ToUtf8(text.text) << '\n';
    }
}

// The numbers `generate` writes with: the sample people's mobiles and a
// fixed pool made from the seed, each named as the contacts name it.
std::vector<Correspondent> GeneratedPool(std::uint64_t seed)
{
    std::vector<Correspondent> pool;
    for (const auto& person : SamplePeople) {
        const std::u16string number = kernel::FromUtf8(person.mobile);
        // The name comes from the contacts on the device and not from SamplePeople, so a sample
        // person who is not a contact there gets whatever the lookup finds, possibly no name.
        pool.push_back({number, mapi::ContactNameForNumber(number)});
    }
    // A linear congruential generator whose unsigned arithmetic wraps modulo 2^64 by design. The
    // same seed gives the same 60 numbers, whatever --count is; the added constant keeps seed 0
    // from sticking at 0.
    std::uint64_t state = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    for (int i = 0; i < 60; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Takes the upper 31 bits, as the low bits of such a generator repeat after short periods.
        // Adding 1000000 to a remainder below 9000000 gives exactly seven digits: a remainder of 0
        // makes +15551000000, and the largest makes +15559999999.
        const std::string number = "+1555" + std::to_string(1000000 + (state >> 33) % 9000000);
        const std::u16string wide = kernel::FromUtf8(number);
        pool.push_back({wide, mapi::ContactNameForNumber(wide)});
    }
    return pool;
}

// The name of a text's sender or recipient is the name of the contact that
// has its number, as the phone looks up a caller.
void ConnectContactNames()
{
    // No matching contact and a failed lookup both give an empty name, which the listings leave
    // out. Catching everything keeps a contacts problem from stopping the text itself.
    mapi::SetContactNameLookup([](std::u16string_view number) -> std::u16string {
        try {
            const auto match = pim::FindCaller(number);
            return match ? match->contact.fileAs : std::u16string();
        } catch (...) {
            // Without the contacts the text comes without a name.
            return {};
        }
    });
}

// Options shared in form by receive and add, which hold one object each. receive has no options
// for folder and name, so they stay empty there.
struct MessageOptions {
    std::string folder;
    std::string number;
    std::string name;
    std::string text;
    std::string time;
    bool read = false;
};

}  // namespace

void AddSmsCommands(CLI::App& app)
{
    auto* sms = app.add_subcommand("sms", "the message store and the SMS network");
    sms->require_subcommand(1);
    // Runs when parsing enters sms, before the callbacks of its subcommands, so the lookup is in
    // place for all of them. Other top-level commands do not install it.
    sms->preparse_callback([](std::size_t) { ConnectContactNames(); });

    auto receive = std::make_shared<MessageOptions>();
    auto* receiveCommand = sms->add_subcommand("receive", "a text arrives in the Inbox from the network");
    receiveCommand->add_option("--from", receive->number, "the sender's number")->required();
    receiveCommand->add_option("--text", receive->text, "the text")->required();
    receiveCommand->add_option("--time", receive->time, "\"YYYY-MM-DD HH:MM:SS\" device time (default: now)");
    receiveCommand->add_flag("--read", receive->read, "mark it read");
    receiveCommand->callback([receive] {
        // The Inbox is implied here, and no name can be given, unlike with add. The id printed is
        // the one that sms delete --id takes.
        const auto id = mapi::ReceiveText(NumberOption(receive->number, "sms receive"), kernel::FromUtf8(receive->text),
            TimeOption(receive->time, "sms receive"), receive->read);
        std::cout << id << '\n';
    });

    auto add = std::make_shared<MessageOptions>();
    auto* addCommand = sms->add_subcommand("add", "put a text into a folder (the sender of an Inbox text, the "
                                                  "recipient of a Sent or Drafts one)");
    addCommand->add_option("--folder", add->folder, "inbox, sent or drafts")->required();
    addCommand->add_option("--number", add->number, "the other party's number")->required();
    addCommand->add_option("--name", add->name, "the other party's name (default: the contact's)");
    addCommand->add_option("--text", add->text, "the text")->required();
    addCommand->add_option("--time", add->time, "\"YYYY-MM-DD HH:MM:SS\" device time (default: now)");
    addCommand->add_flag("--read", add->read, "mark it read");
    addCommand->callback([add] {
        mapi::NewTextMessage message;
        message.folder = ParseFolder(add->folder, "sms add");
        message.number = NumberOption(add->number, "sms add");
        // An empty --name counts as not given, so the contact's name is looked up in that case
        // too.
        message.name = add->name.empty() ? mapi::ContactNameForNumber(message.number) : kernel::FromUtf8(add->name);
        message.text = kernel::FromUtf8(add->text);
        message.timeUtcMicros = TimeOption(add->time, "sms add");
        message.read = add->read;
        // The store takes a range of messages; this passes a range of one and prints the single id
        // that comes back.
        std::cout << mapi::AddTextMessages({&message, 1}).front() << '\n';
    });

    auto listFolder = std::make_shared<std::string>();
    auto listJson = std::make_shared<bool>(false);
    auto* list = sms->add_subcommand("list", "the texts of the store, newest first");
    list->add_option("--folder", *listFolder, "inbox, sent or drafts (default: every folder)");
    list->add_flag("--json", *listJson, "print JSON");
    list->callback([listFolder, listJson] { ListMessages(*listFolder, *listJson); });

    auto sentJson = std::make_shared<bool>(false);
    auto* sent = sms->add_subcommand("sent", "the texts the transport sent, oldest first");
    sent->add_flag("--json", *sentJson, "print JSON");
    sent->callback([sentJson] { ListSent(*sentJson); });

    auto deleteFolder = std::make_shared<std::string>();
    auto deleteIds = std::make_shared<std::vector<std::int64_t>>();
    auto* remove = sms->add_subcommand("delete", "delete texts: every text of a folder, or the texts with these ids");
    remove->add_option("--folder", *deleteFolder, "inbox, sent or drafts");
    remove->add_option("--id", *deleteIds, "the id of a text (as sms list shows it); may be repeated");
    remove->callback([deleteFolder, deleteIds] {
        // Equal means that both or neither were given. Refusing neither matters most, as a bare
        // delete must not be read as a request to delete everything.
        if (deleteFolder->empty() == deleteIds->empty())
            throw CommandError("sms delete: give either --folder or --id");
        std::vector<std::int64_t> ids = *deleteIds;
        if (!deleteFolder->empty()) {
            // All ids are gathered before the first deletion, so the folder's listing is not
            // affected by the deletions. An empty folder is no error and reports 0 texts.
            for (const auto& message : mapi::ListTextMessages(ParseFolder(*deleteFolder, "sms delete")))
                ids.push_back(message.id);
        }
        int deleted = 0;
        for (const auto id : ids) {
            // Stops at the first unknown id. Texts deleted before it stay deleted, and the count
            // is not printed.
            if (!mapi::DeleteTextMessage(id))
                throw CommandError("sms delete: no text has the id " + std::to_string(id));
            ++deleted;
        }
        std::cout << deleted << " texts deleted\n";
    });

    // Count and days are strings so that PositiveOption does the checking; the default of 30 days
    // passes through the same check.
    auto count = std::make_shared<std::string>();
    auto days = std::make_shared<std::string>("30");
    auto seed = std::make_shared<std::uint64_t>(1);
    auto* generate = sms->add_subcommand("generate", "add many texts in both directions at once");
    generate->add_option("--count", *count, "how many texts")->required();
    generate->add_option("--days", *days, "over how many days up to now (default 30)");
    generate->add_option("--seed", *seed, "the seed of the made-up texts (default 1)");
    generate->callback([count, days, seed] {
        const int texts = PositiveOption(*count, "sms generate: --count", 10'000'000);
        const int span = PositiveOption(*days, "sms generate: --days", 36'500);
        // The seed picks both the pool of numbers and the conversations. The times are laid out up
        // to the current device time, so repeating a seed at a later time need not give the same
        // times.
        const auto messages = GenerateConversations(GeneratedPool(*seed), texts, span, *seed, device::NowMicros());
        mapi::AddTextMessages(messages);
        std::cout << messages.size() << " texts added\n";
    });
}

}  // namespace nimbrel::tool
