// Named properties: each store gives a name (a property set and a number or
// a text) a property id of 0x8000 and up the first time it is asked to
// create it, and keeps it for good, so the same name has the same id in every
// process. Functions throw device::DeviceError when device.db fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "mapidefs.h"

namespace nimbrel::mapi {

struct PropertyName {
    GUID set{};
    ULONG kind = MNID_ID;  // MNID_ID or MNID_STRING
    LONG number = 0;       // MNID_ID
    std::u16string text;   // MNID_STRING, compared exactly
};

// The id of the name in the store; with create, a new id when it has none.
// Nullopt when it has none (or when the store has used up its ids).
std::optional<ULONG> NamedPropertyId(std::uint32_t store, const PropertyName& name, bool create);

std::optional<PropertyName> NameOfPropertyId(std::uint32_t store, ULONG id);

}  // namespace nimbrel::mapi
