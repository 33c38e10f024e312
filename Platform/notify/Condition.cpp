/*
 * Tests a registry value against the condition of a notification. FromPlatform checks the caller's
 * structure and settles whether the target is a text or a DWORD; the presence of text_ records
 * that choice, and IsMetBy follows it. Text is compared without regard to case: the target is
 * folded once in FromPlatform and the value at each test, so a text given straight to the
 * constructor must already be folded.
 */
#include "notify/Condition.h"

#include <cstring>

#include "kernel/Unicode.h"

namespace nimbrel::notify {
namespace {

bool IsTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// These comparisons make sense for text only, so they take the text target whatever the value
// holds at registration.
bool IsTextComparison(REG_COMPARISONTYPE comparison)
{
    return comparison == REG_CT_CONTAINS || comparison == REG_CT_STARTS_WITH || comparison == REG_CT_ENDS_WITH;
}

// The text of a string value up to its first zero character; a missing
// terminator and a trailing odd byte are tolerated as the registry does.
std::u16string TextOf(const registry::RegistryValue& value)
{
    std::u16string text(value.data.size() / sizeof(char16_t), u'\0');
    // An empty value may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!text.empty())
        std::memcpy(text.data(), value.data.data(), text.size() * sizeof(char16_t));
    if (const auto end = text.find(u'\0'); end != std::u16string::npos)
        text.resize(end);
    return text;
}

// DWORDs compare as unsigned numbers, texts by UTF-16 code units and not by locale, so the text
// "10" is less than "9". Comparisons without an ordering meaning give false.
template <typename T>
bool Ordered(REG_COMPARISONTYPE comparison, const T& value, const T& target)
{
    switch (comparison) {
    case REG_CT_EQUAL:
        return value == target;
    case REG_CT_NOT_EQUAL:
        return value != target;
    case REG_CT_GREATER:
        return value > target;
    case REG_CT_GREATER_OR_EQUAL:
        return value >= target;
    case REG_CT_LESS:
        return value < target;
    case REG_CT_LESS_OR_EQUAL:
        return value <= target;
    default:
        return false;
    }
}

}  // namespace

HRESULT Condition::FromPlatform(const NOTIFICATIONCONDITION& condition, bool valueIsText, Condition& result)
{
    // Read as a number: a caller may put any value into the enumeration.
    int raw = 0;
    static_assert(sizeof raw == sizeof condition.ctComparisonType);
    std::memcpy(&raw, &condition.ctComparisonType, sizeof raw);
    if (raw < REG_CT_ANYCHANGE || raw > REG_CT_ENDS_WITH)
        return E_INVALIDARG;
    const auto comparison = static_cast<REG_COMPARISONTYPE>(raw);
    // Starts as a DWORD condition with target 0; the branches below fill in the real target. The
    // result is already overwritten when a null text target fails, so it may be used only on
    // success.
    result = Condition(comparison, condition.dwMask, std::nullopt, 0);
    if (comparison == REG_CT_ANYCHANGE)
        return S_OK;
    // REG_CT_EQUAL reads psz when the watched value is a text now, and dw when it is a DWORD or
    // does not exist.
    if (!IsTextComparison(comparison) && !valueIsText) {
        result.dword_ = condition.TargetValue.dw;
        return S_OK;
    }
    if (!condition.TargetValue.psz)
        return E_INVALIDARG;
    result.text_ = kernel::FoldCase(std::u16string_view(condition.TargetValue.psz));
    return S_OK;
}

bool Condition::IsMetBy(const registry::RegistryValue* value) const
{
    // Tested before the null check so that deleting the value counts as a change.
    if (comparison_ == REG_CT_ANYCHANGE)
        return true;
    // A missing value meets no other comparison, not even REG_CT_NOT_EQUAL.
    if (!value)
        return false;
    return text_ ? TextMet(*value) : DwordMet(*value);
}

bool Condition::DwordMet(const registry::RegistryValue& value) const
{
    // The size is checked as well as the type, since the copy below reads exactly four bytes.
    if (value.type != REG_DWORD || value.data.size() != sizeof(DWORD))
        return false;
    DWORD number = 0;
    std::memcpy(&number, value.data.data(), sizeof number);
    // The mask applies to the value but not to the target: 0x13 with mask 0x0F gives 3, which
    // equals a target of 3 but never one of 0x13.
    return Ordered(comparison_, number & mask_, dword_);
}

bool Condition::TextMet(const registry::RegistryValue& value) const
{
    if (!IsTextType(value.type))
        return false;
    const std::u16string text = kernel::FoldCase(TextOf(value));
    const std::u16string& target = *text_;
    // An empty target is contained in, starts and ends every text, so these three comparisons then
    // accept any string value.
    switch (comparison_) {
    case REG_CT_CONTAINS:
        return text.find(target) != std::u16string::npos;
    case REG_CT_STARTS_WITH:
        return text.starts_with(target);
    case REG_CT_ENDS_WITH:
        return text.ends_with(target);
    default:
        return Ordered(comparison_, text, target);
    }
}

// The switch has no default, so a number outside the enumeration ends at "unknown".
const char* Condition::ComparisonName(REG_COMPARISONTYPE comparison)
{
    switch (comparison) {
    case REG_CT_ANYCHANGE:
        return "any change";
    case REG_CT_EQUAL:
        return "equal";
    case REG_CT_NOT_EQUAL:
        return "not equal";
    case REG_CT_GREATER:
        return "greater";
    case REG_CT_GREATER_OR_EQUAL:
        return "greater or equal";
    case REG_CT_LESS:
        return "less";
    case REG_CT_LESS_OR_EQUAL:
        return "less or equal";
    case REG_CT_CONTAINS:
        return "contains";
    case REG_CT_STARTS_WITH:
        return "starts with";
    case REG_CT_ENDS_WITH:
        return "ends with";
    }
    return "unknown";
}

}  // namespace nimbrel::notify
