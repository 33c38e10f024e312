/*
 * Device paths are joined, split and normalised purely as text, and only IsFolder, IsFile and
 * ListFolder ask the file system. Apart from NormalFolder and IsValidName, the text functions know
 * only the backslash as a separator, so a typed path should go through NormalFolder first.
 */
#include "controls/DeviceFolder.h"

#include <algorithm>

#include "kernel/Unicode.h"

namespace nimbrel::controls {

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name)
{
    std::u16string path(folder);
    // The root already ends in a backslash, so "\" and "a" give "\a". An empty folder is treated
    // as the root.
    if (path.empty() || path.back() != u'\\')
        path += u'\\';
    path += name;
    return path;
}

std::u16string ParentOf(std::u16string_view folder)
{
    const std::size_t separator = folder.find_last_of(u'\\');
    // The root is its own parent, so walking up stops there: "\a", "\" and "a" all give "\", while
    // "\a\b" gives "\a".
    if (separator == std::u16string_view::npos || separator == 0)
        return u"\\";
    return std::u16string(folder.substr(0, separator));
}

void SplitPath(std::u16string_view path, std::u16string* folder, std::u16string* name)
{
    const std::size_t separator = path.find_last_of(u'\\');
    if (separator == std::u16string_view::npos) {
        *folder = u"";
        *name = std::u16string(path);
        return;
    }
    *folder = separator == 0 ? std::u16string(u"\\") : std::u16string(path.substr(0, separator));
    *name = std::u16string(path.substr(separator + 1));
}

std::u16string NormalFolder(std::u16string_view folder)
{
    std::u16string normal(folder);
    std::replace(normal.begin(), normal.end(), u'/', u'\\');
    // The length test keeps the root from being stripped to nothing. "a/b//" becomes "\a\b" and an
    // empty text becomes "\"; doubled separators in the middle stay.
    while (normal.size() > 1 && normal.back() == u'\\')
        normal.pop_back();
    if (normal.empty() || normal.front() != u'\\')
        normal.insert(normal.begin(), u'\\');
    return normal;
}

bool IsFolder(const std::u16string& path)
{
    // The root counts as a folder without asking the file system for its attributes.
    if (path == u"\\")
        return true;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::u16string& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsValidName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    return name.find_first_of(u"\\/:*?\"<>|") == std::u16string_view::npos &&
           std::none_of(name.begin(), name.end(), [](char16_t c) { return c < 0x20; });
}

std::vector<FolderEntry> ListFolder(const std::u16string& folder, const FileFilter* filter, DWORD* error)
{
    std::vector<FolderEntry> entries;
    *error = ERROR_SUCCESS;
    WIN32_FIND_DATAW data{};
    const HANDLE search = FindFirstFileW(JoinPath(folder, u"*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) {
        // Read before any other call can overwrite it.
        const DWORD reason = GetLastError();
        // An empty folder is no error.
        if (reason != ERROR_FILE_NOT_FOUND && reason != ERROR_NO_MORE_FILES)
            *error = reason;
        return entries;
    }
    do {
        const std::u16string name = data.cFileName;
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The filter applies to files only; folders stay listed so that the user can still walk
        // into them.
        if (isFolder || !filter || Matches(*filter, name))
            entries.push_back(FolderEntry{name, isFolder});
    } while (FindNextFileW(search, &data));
    FindClose(search);
    // Names are compared with their case folded, and the stable sort leaves names that differ only
    // in case in the order the search found them.
    std::stable_sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.folder != b.folder)
            return a.folder;
        return kernel::FoldCase(a.name) < kernel::FoldCase(b.name);
    });
    return entries;
}

}  // namespace nimbrel::controls
