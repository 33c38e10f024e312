#include "SampleDevice.h"

#include <string>

#include "SampleData.h"
#include "kernel/Unicode.h"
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

}  // namespace

void FillSampleDevice()
{
    // The configuration defaults already describe a stock Smartphone.
    AddSampleContacts();
}

}  // namespace nimbrel::tool
