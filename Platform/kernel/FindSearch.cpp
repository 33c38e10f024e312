/*
 * Hands out the entries of a search and matches names against wildcard patterns. Next moves an
 * index through a list made beforehand, so changes to the folder during a search are not seen.
 */
#include "kernel/FindSearch.h"

#include "kernel/Unicode.h"

namespace nimbrel::kernel {
namespace {

bool MatchesExactly(std::u16string_view pattern, std::u16string_view name)
{
    // Greedy matching with one backtrack point: the last '*' seen.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::u16string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
            continue;
        }
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            starName = n;
            continue;
        }
        if (starAt == std::u16string_view::npos)
            return false;
        // On a mismatch the last star takes one more character and matching resumes after it. For
        // *b and aab the star takes nothing, then a, then aa, and b matches.
        p = starAt + 1;
        n = ++starName;
    }
    // The name is used up, so only stars, which may match nothing, can be left over.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool FindSearch::Next(WIN32_FIND_DATAW& data)
{
    std::lock_guard lock(mutex_);
    if (next_ >= entries_.size())
        return false;
    data = entries_[next_++];
    return true;
}

bool FindSearch::Matches(std::u16string_view pattern, std::u16string_view name)
{
    if (MatchesExactly(pattern, name))
        return true;
    if (name.find(u'.') != std::u16string_view::npos)
        return false;
    std::u16string dotted(name);
    dotted += u'.';
    return MatchesExactly(pattern, dotted);
}

}  // namespace nimbrel::kernel
