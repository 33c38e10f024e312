#include "SampleDevice.h"

#include <string>

#include "SampleData.h"
#include "SmsGenerator.h"
#include "device/Clock.h"
#include "kernel/Unicode.h"
#include "mapi/TextMessages.h"
#include "pim/ContactStore.h"

namespace nimbrel::tool {
namespace {

void AddSampleContacts()
{
    for (const auto& person : SamplePeople) {
        pim::ContactRecord contact;
        contact.fileAs = kernel::FromUtf8(person.name);
        contact.mobile = kernel::FromUtf8(person.mobile);
        contact.home = kernel::FromUtf8(person.home);
        contact.work = kernel::FromUtf8(person.work);
        pim::AddContact(contact);
    }
}

// Three weeks of texts in both directions with the sample people, and a few
// from numbers that are no contact.
void AddSampleMessages()
{
    std::vector<Correspondent> people;
    for (const auto& person : SamplePeople)
        people.push_back({kernel::FromUtf8(person.mobile), kernel::FromUtf8(person.name)});
    for (const auto& number : SampleStrangers)
        people.push_back({kernel::FromUtf8(number), u""});
    mapi::AddTextMessages(GenerateConversations(people, 90, 21, 2006, device::NowMicros()));
}

}  // namespace

void FillSampleDevice()
{
    // The configuration defaults already describe a stock Smartphone.
    AddSampleContacts();
    AddSampleMessages();
}

}  // namespace nimbrel::tool
