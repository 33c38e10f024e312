/*
 * Splits and checks the names callers pass to the registry, and makes the folded form used to
 * compare them. Parse and CheckValueName share one UTF-16 check but differ in length limit, and
 * only value names may be empty.
 */
#include "registry/KeyPath.h"

#include <algorithm>

#include "winerror.h"

#include "kernel/Unicode.h"

namespace nimbrel::registry {
namespace {

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsWellFormed(std::u16string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c == 0 || IsLowSurrogate(c))
            return false;
        if (!IsHighSurrogate(c))
            continue;
        if (i + 1 >= name.size() || !IsLowSurrogate(name[i + 1]))
            return false;
        // Skips the low half of the pair, which the next round would refuse as unpaired.
        ++i;
    }
    return true;
}

}  // namespace

LONG KeyPath::Parse(std::u16string_view text, KeyPath& path)
{
    path.names_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        // The last name has no backslash after it, so npos is cut to the text's size. "A\" ends
        // with start at 2 and adds no empty name, while "\A" and "A\\B" give an empty name and
        // fail.
        const std::size_t end = std::min(text.find(u'\\', start), text.size());
        const std::u16string_view name = text.substr(start, end - start);
        if (name.empty() || name.size() > MaxKeyNameLength || !IsWellFormed(name)) {
            path.names_.clear();
            return ERROR_INVALID_PARAMETER;
        }
        path.names_.emplace_back(name);
        start = end + 1;
    }
    return ERROR_SUCCESS;
}

LONG CheckValueName(std::u16string_view name)
{
    if (name.size() > MaxValueNameLength || !IsWellFormed(name))
        return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

std::string FoldedName(std::u16string_view name)
{
    return kernel::ToUtf8(kernel::FoldCase(name));
}

std::u16string_view TextOf(const WCHAR* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace nimbrel::registry
