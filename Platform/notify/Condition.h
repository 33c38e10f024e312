// The condition of a notification in the form it is stored in: a comparison,
// a mask for DWORD values and a target that is either a DWORD or a text.
#pragma once

#include <optional>
#include <string>

#include "regext.h"

#include "registry/Registry.h"

namespace nimbrel::notify {

class Condition {
public:
    // The condition a caller passes. `valueIsText` says whether the watched
    // value is a text now, which decides how the comparisons that take both
    // kinds read the target union. E_INVALIDARG for an unknown comparison or
    // a null text target.
    static HRESULT FromPlatform(const NOTIFICATIONCONDITION& condition, bool valueIsText, Condition& result);

    // A condition read back from device.db.
    Condition(REG_COMPARISONTYPE comparison, DWORD mask, std::optional<std::u16string> text, DWORD dword)
        : comparison_(comparison), mask_(mask), text_(std::move(text)), dword_(dword) {}
    Condition() = default;

    // Whether the value (null: the value does not exist) meets the condition.
    bool IsMetBy(const registry::RegistryValue* value) const;

    REG_COMPARISONTYPE Comparison() const { return comparison_; }
    DWORD Mask() const { return mask_; }
    // The text target, or nothing for a DWORD target.
    const std::optional<std::u16string>& Text() const { return text_; }
    DWORD Dword() const { return dword_; }

    // "greater", "contains", ...: the names the device tool shows.
    static const char* ComparisonName(REG_COMPARISONTYPE comparison);

private:
    bool DwordMet(const registry::RegistryValue& value) const;
    bool TextMet(const registry::RegistryValue& value) const;

    REG_COMPARISONTYPE comparison_ = REG_CT_ANYCHANGE;
    DWORD mask_ = 0xFFFFFFFF;
    std::optional<std::u16string> text_;
    DWORD dword_ = 0;
};

}  // namespace nimbrel::notify
