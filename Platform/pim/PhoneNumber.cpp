#include "pim/PhoneNumber.h"

#include <algorithm>

namespace nimbrel::pim {
namespace {

// Ten digits hold a national number with its area code in most numbering
// plans; the digits before them are country and trunk prefixes, written or
// left out at the caller's whim.
constexpr std::size_t SignificantDigits = 10;
// Below seven digits a number is a short code, not a subscriber's number.
constexpr std::size_t SubscriberDigits = 7;

}  // namespace

std::u16string NumberDigits(std::u16string_view number)
{
    std::u16string digits;
    for (char16_t c : number) {
        if (c >= u'0' && c <= u'9')
            digits.push_back(c);
    }
    return digits;
}

bool SameNumber(std::u16string_view a, std::u16string_view b)
{
    const std::u16string x = NumberDigits(a);
    const std::u16string y = NumberDigits(b);
    if (x.empty() || y.empty())
        return false;
    const std::size_t count = std::min({SignificantDigits, x.size(), y.size()});
    if (count < SubscriberDigits)
        return x == y;
    return std::u16string_view(x).substr(x.size() - count) == std::u16string_view(y).substr(y.size() - count);
}

}  // namespace nimbrel::pim
