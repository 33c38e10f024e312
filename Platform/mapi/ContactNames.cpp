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
    // FIXME: the contacts area is not on the platform yet; until it connects
    // its lookup here, no number has a name.
    if (!lookup || number.empty())
        return {};
    return lookup(number);
}

}  // namespace nimbrel::mapi
