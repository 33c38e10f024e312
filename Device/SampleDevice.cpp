#include "SampleDevice.h"

#include "SampleData.h"
#include "SmsGenerator.h"
#include "device/Clock.h"
#include "kernel/Unicode.h"
#include "mapi/TextMessages.h"

namespace nimbrel::tool {
namespace {

// Three weeks of texts with the sample people, in both directions.
void AddSampleMessages()
{
    std::vector<Correspondent> people;
    for (const auto& person : SamplePeople)
        people.push_back({kernel::FromUtf8(person.mobile), kernel::FromUtf8(person.name)});
    mapi::AddTextMessages(GenerateConversations(people, 90, 21, 2006, device::NowMicros()));
}

}  // namespace

void FillSampleDevice()
{
    // The configuration defaults already describe a stock Smartphone;
    // contacts join the sample as their store exists.
    AddSampleMessages();
}

}  // namespace nimbrel::tool
