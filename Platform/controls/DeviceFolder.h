// Folders of the device's file system as a file dialog walks them: device
// paths ("\My Documents\Backups"), their parts, and what a folder holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "winbase.h"

#include "controls/FileFilters.h"

namespace nimbrel::controls {

// "\" is the root; other folders have no trailing backslash.
std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);
std::u16string ParentOf(std::u16string_view folder);
// The folder part and the name part of a path ("\" and "a.txt" of "\a.txt").
void SplitPath(std::u16string_view path, std::u16string* folder, std::u16string* name);
// A folder made of the device path as typed: backslashes, no trailing one,
// a leading one added.
std::u16string NormalFolder(std::u16string_view folder);

bool IsFolder(const std::u16string& path);
bool IsFile(const std::u16string& path);
// The characters a device name may not hold, and the names "." and "..".
bool IsValidName(std::u16string_view name);

struct FolderEntry {
    std::u16string name;
    bool folder = false;
};

// The sub-folders of `folder` and its files that `filter` lets through
// (every file without one), folders first, each by name. Nothing, with the
// error in *error, when the folder cannot be read.
std::vector<FolderEntry> ListFolder(const std::u16string& folder, const FileFilter* filter, DWORD* error);

}  // namespace nimbrel::controls
