/*
 * Finds the contact behind a phone number by comparing it, through SameNumber, with the numbers in
 * a list of contacts read anew for each call.
 */
#include "pim/CallerLookup.h"

#include <string>

#include "pim/PhoneNumber.h"

namespace nimbrel::pim {
namespace {

struct NumberField {
    std::u16string ContactRecord::*field;
    CEPROPID property;
};

constexpr NumberField LookupOrder[] = {
    {&ContactRecord::mobile, PIMPR_MOBILE_TELEPHONE_NUMBER},
    {&ContactRecord::home, PIMPR_HOME_TELEPHONE_NUMBER},
    {&ContactRecord::work, PIMPR_BUSINESS_TELEPHONE_NUMBER},
};

}  // namespace

std::optional<CallerMatch> FindCaller(std::u16string_view number)
{
    const std::vector<ContactRecord> contacts = ListContacts();
    // The kinds must stay the outer loop; otherwise an earlier contact's work number would beat a
    // later contact's mobile number.
    for (const auto& kind : LookupOrder) {
        for (const auto& contact : contacts) {
            if (SameNumber(number, contact.*kind.field))
                return CallerMatch{contact, kind.property};
        }
    }
    return std::nullopt;
}

}  // namespace nimbrel::pim
