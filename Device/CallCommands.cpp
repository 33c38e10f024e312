// call missed: plays a call that rang and was not answered. As the phone
// does, it first looks the caller up among the contacts and records the last
// caller under HKLM\System\State\Phone, then raises the missed-call count
// under HKCU\System\State\Phone, whose change is what programs wait for.
#include <iostream>

#include "Commands.h"
#include "kernel/Unicode.h"
#include "pim/CallerLookup.h"
#include "registry/Registry.h"

namespace nimbrel::tool {
namespace {

using registry::Root;

constexpr std::u16string_view PhoneState = u"System\\State\\Phone";

const char* NumberKindName(CEPROPID property)
{
    switch (property) {
    case PIMPR_MOBILE_TELEPHONE_NUMBER:
        return "mobile";
    case PIMPR_HOME_TELEPHONE_NUMBER:
        return "home";
    case PIMPR_BUSINESS_TELEPHONE_NUMBER:
        return "work";
    default:
        return "number";
    }
}

void Check(LONG error, const char* value)
{
    if (error != ERROR_SUCCESS)
        throw CommandError(std::string("cannot write the phone state value '") + value + "' (registry error " +
            std::to_string(error) + ")");
}

// The caller values: for a caller who is not a contact the object id and the
// property id are 0 and the name is empty.
void RecordCaller(const std::u16string& number, const std::optional<pim::CallerMatch>& caller)
{
    const DWORD oid = caller ? caller->contact.oid : 0;
    const std::u16string name = caller ? caller->contact.fileAs : std::u16string();
    const DWORD property = caller ? caller->property : 0;
    Check(registry::SetDword(Root::LocalMachine, PhoneState, u"Last Incoming Caller OID", oid),
        "Last Incoming Caller OID");
    Check(registry::SetString(Root::LocalMachine, PhoneState, u"Last Incoming Caller Name", name),
        "Last Incoming Caller Name");
    Check(registry::SetDword(Root::LocalMachine, PhoneState, u"Last Incoming Caller PropID", property),
        "Last Incoming Caller PropID");
    Check(registry::SetString(Root::LocalMachine, PhoneState, u"Last Incoming Caller Number", number),
        "Last Incoming Caller Number");
}

// Raises the missed-call count by one; a missing count (or one that is not a
// DWORD) counts as 0, and the count stops at its largest value rather than
// wrapping to 0, which would read as "no missed calls". Two calls recorded
// at the same instant by two processes may count once: the phone records one
// call at a time.
DWORD RaiseMissedCallCount()
{
    DWORD count = 0;
    if (registry::GetDword(Root::CurrentUser, PhoneState, u"Missed Call Count", count) != ERROR_SUCCESS)
        count = 0;
    if (count < 0xFFFFFFFF)
        ++count;
    Check(registry::SetDword(Root::CurrentUser, PhoneState, u"Missed Call Count", count), "Missed Call Count");
    return count;
}

void RunMissed(const std::string& from)
{
    const std::u16string number = kernel::FromUtf8(from);
    const auto caller = pim::FindCaller(number);
    RecordCaller(number, caller);
    const DWORD count = RaiseMissedCallCount();
    std::cout << "missed call from " << from;
    if (caller)
        std::cout << " (" << kernel::ToUtf8(caller->contact.fileAs) << ", " << NumberKindName(caller->property) << ")";
    std::cout << "; missed calls: " << count << '\n';
}

}  // namespace

void AddCallCommands(CLI::App& app)
{
    auto* call = app.add_subcommand("call", "calls from the phone network");
    call->require_subcommand(1);

    auto* missed = call->add_subcommand("missed", "a call that was not answered");
    auto from = std::make_shared<std::string>();
    missed->add_option("--from", *from, "the caller's number, as the network gives it")->required();
    missed->callback([from] { RunMissed(*from); });
}

}  // namespace nimbrel::tool
