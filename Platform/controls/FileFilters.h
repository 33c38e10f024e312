// The file types of a file dialog: the pairs of a description and its
// patterns ("Backups (*.nbk)\0*.nbk;*.bak\0...\0") the program passes in
// lpstrFilter, and which names they let through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "winbase.h"

namespace nimbrel::controls {

struct FileFilter {
    std::u16string description;
    std::vector<std::u16string> patterns;  // "*.nbk"; several are separated by ';'
};

// The pairs in order, up to the first empty description or a description
// without patterns. Null gives none; a list that never ends is read no
// further than kMaxFilterText characters.
std::vector<FileFilter> ParseFilters(LPCWSTR filter);
inline constexpr std::size_t kMaxFilterText = 32 * 1024;

// True when one of the filter's patterns matches the name.
bool Matches(const FileFilter& filter, std::u16string_view name);

// The extension the filter's first pattern asks for ("nbk" of "*.nbk"), or
// nothing for a pattern that allows any.
std::u16string ExtensionOf(const FileFilter& filter);

}  // namespace nimbrel::controls
