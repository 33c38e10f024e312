// The phone's caller lookup: which contact a number belongs to, and through
// which of the contact's numbers.
#pragma once

#include <optional>
#include <string_view>

#include "nimbrel/pimstore_props.h"
#include "pim/ContactStore.h"

namespace nimbrel::pim {

struct CallerMatch {
    ContactRecord contact;
    // PIMPR_MOBILE_TELEPHONE_NUMBER, PIMPR_HOME_TELEPHONE_NUMBER or
    // PIMPR_BUSINESS_TELEPHONE_NUMBER.
    CEPROPID property = 0;
};

// The contact whose number is the same line as the given one (SameNumber).
// Mobile numbers are tried first, then home, then work numbers, so that a
// number stored as one contact's mobile and another's home or work number is
// reported as the mobile's owner; among contacts with the same kind of
// number the first added wins. Throws DeviceError when device.db fails.
std::optional<CallerMatch> FindCaller(std::u16string_view number);

}  // namespace nimbrel::pim
