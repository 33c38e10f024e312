/*
 * Turns the double-terminated filter text into a list of descriptions with their patterns, then
 * answers which names a filter lets through and which extension it implies. Parsing first finds
 * where the text ends and afterwards reads only inside that bound, copying each piece, so the
 * result does not depend on the program's buffer.
 */
#include "controls/FileFilters.h"

#include "kernel/FindSearch.h"

namespace nimbrel::controls {
namespace {

// The text at `at`, and where the next one starts; nothing past `end`.
std::u16string_view NextText(const char16_t* at, const char16_t* end, const char16_t** next)
{
    const char16_t* stop = at;
    while (stop < end && *stop)
        ++stop;
    *next = stop < end ? stop + 1 : end;
    return std::u16string_view(at, static_cast<std::size_t>(stop - at));
}

std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<FileFilter> ParseFilters(LPCWSTR filter)
{
    std::vector<FileFilter> filters;
    if (!filter)
        return filters;
    // Where reading must stop: the list's double terminator, or the cap.
    const char16_t* end = filter;
    // The cap is tested first, so nothing at or past it is read, and end == filter keeps an empty
    // list from looking before its start. For "A\0*.a\0\0" the scan stops at index 6, the second
    // of the closing nulls.
    while (static_cast<std::size_t>(end - filter) < kMaxFilterText && !(end[0] == 0 && (end == filter || end[-1] == 0)))
        ++end;
    const char16_t* at = filter;
    while (at < end) {
        const char16_t* next = nullptr;
        const std::u16string_view description = NextText(at, end, &next);
        // Reaching the end here means the description has no patterns after it, as in "A\0\0".
        if (description.empty() || next >= end)
            break;
        const std::u16string_view patterns = NextText(next, end, &at);
        if (patterns.empty())
            break;
        FileFilter entry{std::u16string(description), {}};
        std::size_t start = 0;
        // Equality is allowed because a trailing ';' puts start at size(), where substr still
        // gives an empty piece. "*.nbk; *.bak" is cut at 5, then read from 6 to the end and
        // trimmed, giving "*.nbk" and "*.bak".
        while (start <= patterns.size()) {
            const std::size_t semicolon = patterns.find(u';', start);
            const std::u16string_view one = Trimmed(patterns.substr(start, semicolon - start));
            if (!one.empty())
                entry.patterns.emplace_back(one);
            if (semicolon == std::u16string_view::npos)
                break;
            start = semicolon + 1;
        }
        // A pair holding only spaces and semicolons is dropped, and reading goes on with the next
        // one.
        if (!entry.patterns.empty())
            filters.push_back(std::move(entry));
    }
    return filters;
}

bool Matches(const FileFilter& filter, std::u16string_view name)
{
    for (const std::u16string& pattern : filter.patterns) {
        if (kernel::FindSearch::Matches(pattern, name))
            return true;
    }
    return false;
}

std::u16string ExtensionOf(const FileFilter& filter)
{
    if (filter.patterns.empty())
        return {};
    const std::u16string& pattern = filter.patterns.front();
    // The last dot counts: "*.tar.gz" gives "gz", while "*.*" leaves "*", which the wildcard test
    // below turns into nothing.
    const std::size_t dot = pattern.rfind(u'.');
    if (dot == std::u16string::npos)
        return {};
    const std::u16string extension = pattern.substr(dot + 1);
    if (extension.empty() || extension.find_first_of(u"*?") != std::u16string::npos)
        return {};
    return extension;
}

}  // namespace nimbrel::controls
