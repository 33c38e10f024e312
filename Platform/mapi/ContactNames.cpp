#include "mapi/ContactNames.h"

#include <mutex>

namespace nimbrel::mapi {
namespace {

std::mutex lookupMutex;
ContactNameLookup& Lookup()
{
    static ContactNameLookup lookup;
    return lookup;
}

}  // namespace

void SetContactNameLookup(ContactNameLookup lookup)
{
    std::lock_guard lock(lookupMutex);
    Lookup() = std::move(lookup);
}

std::u16string ContactNameForNumber(std::u16string_view number)
{
    ContactNameLookup lookup;
    {
        std::lock_guard lock(lookupMutex);
        lookup = Lookup();
    }
    // A process that connected no lookup has no names for numbers.
    if (!lookup || number.empty())
        return {};
    return lookup(number);
}

}  // namespace nimbrel::mapi
