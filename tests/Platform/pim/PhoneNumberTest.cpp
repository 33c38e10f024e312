// Numbers compared as the phone compares a caller with its contacts.
#include <gtest/gtest.h>

#include "pim/PhoneNumber.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// Checks pim::SameNumber on pairs of numbers in different spellings, passing each pair in both
// orders because the answer must not depend on which side is the caller.
struct NumberCase {
    std::string name;
    std::u16string a;
    std::u16string b;
    bool same;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << c.name;
}

// "+44 7700 900123" and "07700 900123" agree from the end over 7700900123, so the differing
// prefixes do not matter. The seven digits of "010-0123" are enough to match a longer number, the
// six of "100123" are not; shorter numbers match only as a whole, as 2255 does. The 555 and 666
// numbers share their last seven digits and still differ. "Unknown" equals itself as text but has
// no digits to compare.
const std::vector<NumberCase> NumberCases = {
    {"identical", u"+15550100123", u"+15550100123", true},
    {"blanks dashes and brackets", u"+1 (555) 010-0123", u"15550100123", true},
    {"without the country code", u"+15550100123", u"555.010.0123", true},
    {"international prefix instead of plus", u"0015550100123", u"+1 555 010 0123", true},
    {"trunk prefix instead of country code", u"+44 7700 900123", u"07700 900123", true},
    {"local seven digits", u"010-0123", u"+1 555 010 0123", true},
    {"another area code", u"+1 555 010 0123", u"+1 666 010 0123", false},
    {"one digit apart", u"+15550100123", u"+15550100124", false},
    {"short code against its own digits", u"2255", u"22-55", true},
    {"short code inside a longer number", u"123", u"+1 555 010 0123", false},
    {"six trailing digits are not enough", u"100123", u"+15550100123", false},
    {"no digits", u"Unknown", u"Unknown", false},
    {"empty", u"", u"", false},
};

class PhoneNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(PhoneNumbers, CompareTheirSignificantDigits)
{
    const auto& c = GetParam();
    EXPECT_EQ(pim::SameNumber(c.a, c.b), c.same);
    EXPECT_EQ(pim::SameNumber(c.b, c.a), c.same) << "the comparison is symmetric";
}

INSTANTIATE_TEST_SUITE_P(Numbers, PhoneNumbers, testing::ValuesIn(NumberCases), NameOfCase());

}  // namespace
}  // namespace nimbrel::test
