// Names for parameterised cases: a case's text made into a valid test name.
#pragma once

#include <cctype>
#include <string>

namespace nimbrel::test {

// Letters and digits are kept, everything else becomes '_'.
inline std::string CaseName(std::string text)
{
    for (auto& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return text.empty() ? std::string("empty") : text;
}

// For case structs with a `name` field: INSTANTIATE_TEST_SUITE_P(..., NameOfCase()).
struct NameOfCase {
    template <typename ParamInfo>
    std::string operator()(const ParamInfo& info) const
    {
        return CaseName(info.param.name);
    }
};

}  // namespace nimbrel::test
