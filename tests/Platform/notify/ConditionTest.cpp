// Notification conditions: every comparison on DWORD values (after the mask)
// and on texts (without regard to case), and the values that never meet a
// comparison: another type, a deleted value.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "notify/Condition.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

using notify::Condition;
using registry::RegistryValue;

// Copies the number's bytes in the machine's own order, giving the four bytes of data that a
// REG_DWORD value must have.
RegistryValue Dword(DWORD number)
{
    RegistryValue value{REG_DWORD, std::vector<std::uint8_t>(4)};
    std::memcpy(value.data.data(), &number, 4);
    return value;
}

// The buffer starts out zeroed and has room for one character more than is copied, which leaves
// the terminating zero in place. "Busy" takes 10 bytes, of which 8 are copied.
RegistryValue Text(std::u16string_view text, DWORD type = REG_SZ)
{
    RegistryValue value{type, std::vector<std::uint8_t>((text.size() + 1) * 2)};
    std::memcpy(value.data.data(), text.data(), text.size() * 2);
    return value;
}

// One comparison: the condition made of a comparison, a mask and a target, the value it is tried
// on and whether it is met. Which of the two targets counts depends on textTarget alone.
struct ConditionCase {
    std::string name;
    REG_COMPARISONTYPE comparison;
    DWORD mask;
    std::optional<std::u16string> textTarget;  // none: the DWORD target
    DWORD dwordTarget;
    std::optional<RegistryValue> value;  // none: the value was deleted
    bool met;
};

void PrintTo(const ConditionCase& c, std::ostream* out)
{
    *out << c.name;
}

// Keeps every bit, so the value is compared as it is.
constexpr DWORD All = 0xFFFFFFFF;

// The mask touches only the value: 0xF2 & 0x0F is 2, which equals a target of 2 but not one of
// 0xF2, and with mask 0 a 7 becomes 0, which is not greater than 0. 0x80000000 is greater than 1
// only when compared unsigned. A deleted value fails even "not equal" and meets only "any change".
// In the last case the bytes hold "a", a zero and "b", and only "a" counts as the text.
const std::vector<ConditionCase> Cases = {
    {"missed call count above 0", REG_CT_GREATER, All, {}, 0, Dword(1), true},
    {"missed call count of 0", REG_CT_GREATER, All, {}, 0, Dword(0), false},
    {"greater compares unsigned", REG_CT_GREATER, All, {}, 1, Dword(0x80000000), true},
    {"equal", REG_CT_EQUAL, All, {}, 5, Dword(5), true},
    {"equal fails", REG_CT_EQUAL, All, {}, 5, Dword(6), false},
    {"not equal", REG_CT_NOT_EQUAL, All, {}, 5, Dword(6), true},
    {"not equal fails", REG_CT_NOT_EQUAL, All, {}, 5, Dword(5), false},
    {"greater or equal at the target", REG_CT_GREATER_OR_EQUAL, All, {}, 5, Dword(5), true},
    {"greater or equal below", REG_CT_GREATER_OR_EQUAL, All, {}, 5, Dword(4), false},
    {"less", REG_CT_LESS, All, {}, 5, Dword(4), true},
    {"less at the target", REG_CT_LESS, All, {}, 5, Dword(5), false},
    {"less or equal at the target", REG_CT_LESS_OR_EQUAL, All, {}, 5, Dword(5), true},
    {"less or equal above", REG_CT_LESS_OR_EQUAL, All, {}, 5, Dword(6), false},
    {"mask applies to the value", REG_CT_EQUAL, 0x0F, {}, 2, Dword(0xF2), true},
    {"mask does not apply to the target", REG_CT_EQUAL, 0x0F, {}, 0xF2, Dword(0xF2), false},
    {"mask 0 makes every value 0", REG_CT_GREATER, 0, {}, 0, Dword(7), false},
    {"dword target on a text", REG_CT_EQUAL, All, {}, 0, Text(u""), false},
    {"dword of the wrong size", REG_CT_GREATER, All, {}, 0, RegistryValue{REG_DWORD, {1, 0}}, false},
    {"deleted value", REG_CT_NOT_EQUAL, All, {}, 1, std::nullopt, false},
    {"any change on a deleted value", REG_CT_ANYCHANGE, All, {}, 0, std::nullopt, true},
    {"any change on binary", REG_CT_ANYCHANGE, All, {}, 0, RegistryValue{REG_BINARY, {1}}, true},
    {"text equal ignores case", REG_CT_EQUAL, All, u"Busy", 0, Text(u"bUSY"), true},
    {"text not equal", REG_CT_NOT_EQUAL, All, u"Busy", 0, Text(u"Idle"), true},
    {"text greater", REG_CT_GREATER, All, u"b", 0, Text(u"C"), true},
    {"text less fails", REG_CT_LESS, All, u"b", 0, Text(u"C"), false},
    {"contains", REG_CT_CONTAINS, All, u"call", 0, Text(u"Missed CALL from Ann"), true},
    {"contains fails", REG_CT_CONTAINS, All, u"call", 0, Text(u"Message"), false},
    {"starts with", REG_CT_STARTS_WITH, All, u"+49", 0, Text(u"+4917612345"), true},
    {"starts with fails", REG_CT_STARTS_WITH, All, u"+49", 0, Text(u"0049"), false},
    {"ends with", REG_CT_ENDS_WITH, All, u"MissedCalls", 0, Text(u"Nimbrel.missedcalls"), true},
    {"ends with fails", REG_CT_ENDS_WITH, All, u"Missed", 0, Text(u"Missed Calls"), false},
    {"empty text contained", REG_CT_CONTAINS, All, u"", 0, Text(u"x"), true},
    {"expandable text", REG_CT_EQUAL, All, u"%x%", 0, Text(u"%X%", REG_EXPAND_SZ), true},
    {"text target on a dword", REG_CT_CONTAINS, All, u"1", 0, Dword(1), false},
    {"text ends at its first zero", REG_CT_ENDS_WITH, All, u"a", 0,
        RegistryValue{REG_SZ, {'a', 0, 0, 0, 'b', 0}}, true},
};

class ConditionTest : public testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionTest, MeetsTheValueOrNot)
{
    const auto& c = GetParam();
    NOTIFICATIONCONDITION platform{};
    platform.ctComparisonType = c.comparison;
    platform.dwMask = c.mask;
    // The target is a union, so only the member that belongs to the case is written. The text
    // pointer refers to the string in the test parameter, which outlives the condition.
    if (c.textTarget)
        platform.TargetValue.psz = c.textTarget->c_str();
    else
        platform.TargetValue.dw = c.dwordTarget;
    Condition condition;
    // The second argument says whether the watched value is a text. It decides which member of the
    // union is read.
    ASSERT_EQ(Condition::FromPlatform(platform, c.textTarget.has_value(), condition), S_OK);
    // A null pointer stands for a deleted value.
    EXPECT_EQ(condition.IsMetBy(c.value ? &*c.value : nullptr), c.met);
}

INSTANTIATE_TEST_SUITE_P(Comparisons, ConditionTest, testing::ValuesIn(Cases), NameOfCase());

TEST(ConditionTarget, TheKindOfTheWatchedValueDecidesHowTheTargetIsRead)
{
    NOTIFICATIONCONDITION equal{};
    equal.ctComparisonType = REG_CT_EQUAL;
    equal.dwMask = 0xFFFFFFFF;
    equal.TargetValue.dw = 3;
    Condition condition;
    // A comparison for equality suits both kinds, so here the flag decides: with false the 3 is
    // kept as a number and there is no text target.
    ASSERT_EQ(Condition::FromPlatform(equal, false, condition), S_OK);
    EXPECT_FALSE(condition.Text().has_value());
    EXPECT_EQ(condition.Dword(), 3u);

    // A text value (or a text comparison) reads the target as a text, and a
    // missing text is refused rather than read.
    NOTIFICATIONCONDITION noText{};
    // The zeroed structure leaves the text pointer null. Equality needs the flag to be true before
    // it reads a text, whereas "starts with" makes sense only for texts and is refused even when
    // the flag is false.
    noText.ctComparisonType = REG_CT_EQUAL;
    EXPECT_EQ(Condition::FromPlatform(noText, true, condition), E_INVALIDARG);
    noText.ctComparisonType = REG_CT_STARTS_WITH;
    EXPECT_EQ(Condition::FromPlatform(noText, false, condition), E_INVALIDARG);

    NOTIFICATIONCONDITION unknown{};
    // Fills the enum's bytes directly to get a value that is none of the comparisons, without
    // casting an out-of-range number to the enum type. It must be refused when the condition is
    // made, not later when it is evaluated.
    std::memset(&unknown.ctComparisonType, 0x7F, sizeof unknown.ctComparisonType);
    EXPECT_EQ(Condition::FromPlatform(unknown, false, condition), E_INVALIDARG);
}

}  // namespace
}  // namespace nimbrel::test
