// contact add|list|remove: the device's contacts, as the contacts application
// shows them to programs.
#include <iostream>

#include "Commands.h"
#include "device/NumberText.h"
#include "kernel/Unicode.h"
#include "pim/ContactStore.h"

namespace nimbrel::tool {
namespace {

// The command-line texts of one contact, in UTF-8. An option that was not given leaves its string
// empty, which the listing treats as no number.
struct AddArguments {
    std::string name;
    std::string mobile;
    std::string home;
    std::string work;
};

// True for an empty text too, since the search then finds nothing. Only spaces and tabs count as
// blank.
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// The number is parsed in a wider type and checked before it is narrowed; otherwise 4294967297
// would become 1 and name a different contact. 0 is refused as well: the last-caller values use it
// for a caller who is not a contact.
DWORD ParseOid(const std::string& text)
{
    unsigned long long value = 0;
    if (!device::ParseNumber(text, value) || value == 0 || value > 0xFFFFFFFF)
        throw CommandError("'" + text + "' is not a contact object id");
    return static_cast<DWORD>(value);
}

void RunAdd(const AddArguments& arguments)
{
    // Marking --name as required only ensures that the option is present; a name of nothing but
    // blanks is caught here, before anything is stored.
    if (IsBlank(arguments.name))
        throw CommandError("a contact needs a name");
    pim::ContactRecord contact;
    contact.fileAs = kernel::FromUtf8(arguments.name);
    contact.mobile = kernel::FromUtf8(arguments.mobile);
    contact.home = kernel::FromUtf8(arguments.home);
    contact.work = kernel::FromUtf8(arguments.work);
    // The new object id is printed alone on its line, so a script can pass it straight to `contact
    // remove`.
    std::cout << pim::AddContact(contact) << '\n';
}

// All five members are present in each object; a missing number is an empty string, unlike in the
// text line, which leaves it out.
nlohmann::json ContactJson(const pim::ContactRecord& contact)
{
    return {{"oid", contact.oid}, {"name", kernel::ToUtf8(contact.fileAs)}, {"mobile", kernel::ToUtf8(contact.mobile)},
        {"home", kernel::ToUtf8(contact.home)}, {"work", kernel::ToUtf8(contact.work)}};
}

void PrintContactLine(const pim::ContactRecord& contact)
{
    std::cout << contact.oid << '\t' << kernel::ToUtf8(contact.fileAs);
    // The pairs point into the contact, so no string is copied, and their order fixes the column
    // order. Contact 7 named Garage with only a work number 555 prints as 7, Garage and "work
    // 555", separated by tabs. As absent numbers leave no empty column, readers must go by the
    // label and not by position.
    const std::pair<const char*, const std::u16string*> numbers[] = {
        {"mobile", &contact.mobile}, {"home", &contact.home}, {"work", &contact.work}};
    for (const auto& [label, number] : numbers) {
        if (!number->empty())
            std::cout << '\t' << label << ' ' << kernel::ToUtf8(*number);
    }
    std::cout << '\n';
}

void RunList(bool json)
{
    const auto contacts = pim::ListContacts();
    if (json) {
        // An explicit array makes a device without contacts print [] and not null.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& contact : contacts)
            list.push_back(ContactJson(contact));
        PrintJson(list);
        return;
    }
    for (const auto& contact : contacts)
        PrintContactLine(contact);
}

}  // namespace

void AddContactCommands(CLI::App& app)
{
    auto* contact = app.add_subcommand("contact", "the device's contacts");
    contact->require_subcommand(1);

    auto* add = contact->add_subcommand("add", "add a contact and print its object id");
    // One shared structure backs all four options, and the callback's copy of the pointer keeps it
    // alive until the command runs.
    auto addArguments = std::make_shared<AddArguments>();
    add->add_option("--name", addArguments->name, "the name it is filed under")->required();
    add->add_option("--mobile", addArguments->mobile, "mobile telephone number");
    add->add_option("--home", addArguments->home, "home telephone number");
    add->add_option("--work", addArguments->work, "business telephone number");
    add->callback([addArguments] { RunAdd(*addArguments); });

    auto* list = contact->add_subcommand("list", "print every contact");
    auto json = std::make_shared<bool>(false);
    list->add_flag("--json", *json, "print JSON");
    list->callback([json] { RunList(*json); });

    auto* remove = contact->add_subcommand("remove", "remove a contact");
    // The id is taken as text so that ParseOid applies its own range check and error message.
    auto oid = std::make_shared<std::string>();
    remove->add_option("OID", *oid, "the contact's object id")->required();
    remove->callback([oid] {
        const DWORD id = ParseOid(*oid);
        if (!pim::RemoveContact(id))
            throw CommandError("no contact has the object id " + std::to_string(id));
    });
}

}  // namespace nimbrel::tool
