// FindFirstFileW, FindNextFileW and FindClose: the entries of one folder of
// the device file system that match a name with wildcards.
#include "winbase.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "kernel/CivilTime.h"
#include "kernel/FindSearch.h"
#include "kernel/HostFiles.h"
#include "kernel/KernelObject.h"
#include "kernel/Unicode.h"

using nimbrel::kernel::FindSearch;

namespace {

// A host time stamp as the device's FILETIME (100 ns steps since 1601).
FILETIME FileTimeOf(const struct statx_timestamp& time)
{
    // A second is 10,000,000 steps, and what is left below 100 ns is dropped: 2 s and 550 ns after
    // 1970 add 20,000,005 steps to TicksAt1970.
    return nimbrel::kernel::FileTimeOf(nimbrel::kernel::TicksAt1970 + time.tv_sec * 10'000'000LL + time.tv_nsec / 100);
}

// Fills data for one entry. False means that the name is too long, statx failed, or the entry is
// neither a folder nor a regular file; Collect then treats the entry as not there. data may be
// partly written in that case.
bool Describe(const std::filesystem::path& path, const std::u16string& name, WIN32_FIND_DATAW& data)
{
    // cFileName also needs room for the closing zero, so the longest name that fits has MAX_PATH -
    // 1 characters.
    if (name.size() >= MAX_PATH)
        return false;
    struct statx status {};
    // Without flags statx follows a final link: a link is described as its target, and one that
    // leads nowhere is left out.
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return false;
    std::memset(&data, 0, sizeof data);
    if (S_ISDIR(status.stx_mode))
        data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    else if (S_ISREG(status.stx_mode))
        data.dwFileAttributes = (status.stx_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    else
        return false;
    data.ftLastWriteTime = FileTimeOf(status.stx_mtime);
    data.ftLastAccessTime = FileTimeOf(status.stx_atime);
    // Not every host file system records a creation time; stx_mask tells whether one came, and the
    // last write time stands in if not.
    data.ftCreationTime = (status.stx_mask & STATX_BTIME) ? FileTimeOf(status.stx_btime) : data.ftLastWriteTime;
    if (!S_ISDIR(status.stx_mode)) {
        // The size is split into two 32-bit halves: 5 GiB, 0x140000000, gives high 1 and low
        // 0x40000000. Folders keep the zeros from the memset.
        data.nFileSizeHigh = static_cast<DWORD>(status.stx_size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(status.stx_size);
    }
    std::copy(name.begin(), name.end(), data.cFileName);
    data.cFileName[name.size()] = 0;
    return true;
}

bool HasWildcards(std::u16string_view name)
{
    return name.find_first_of(u"*?") != std::u16string_view::npos;
}

// Gathers all entries before a search object exists. ERROR_SUCCESS means at least one entry, which
// FindFirstFileW relies on.
DWORD Collect(const std::u16string& pattern, std::vector<WIN32_FIND_DATAW>& entries)
{
    const std::size_t separator = pattern.find_last_of(u"\\/");
    const std::u16string folder = separator == std::u16string::npos ? u"\\" : pattern.substr(0, separator + 1);
    const std::u16string name = separator == std::u16string::npos ? pattern : pattern.substr(separator + 1);
    if (name.empty())
        return ERROR_FILE_NOT_FOUND;

    if (!HasWildcards(name)) {
        std::filesystem::path path;
        if (const DWORD error = nimbrel::kernel::HostPathOf(pattern.c_str(), path))
            return error;
        WIN32_FIND_DATAW data;
        // ENOENT is passed whatever made Describe fail, so the result depends only on whether the
        // parent folder exists.
        if (nimbrel::kernel::IsFileSystemRoot(path) || !Describe(path, name, data))
            return nimbrel::kernel::PathErrorFromErrno(ENOENT, path);
        entries.push_back(data);
        return ERROR_SUCCESS;
    }
    // Only the wildcards may be in the name beyond what a device name holds.
    std::u16string probe = name;
    // Each wildcard becomes an x so that the rest of the name can be checked as a device path:
    // \Docs\*.txt is tried as \Docs\x.txt. Only the parent folder of the result is used.
    std::replace_if(probe.begin(), probe.end(), [](char16_t c) { return c == u'*' || c == u'?'; }, u'x');
    std::filesystem::path folderPath;
    if (const DWORD error = nimbrel::kernel::HostPathOf((folder + probe).c_str(), folderPath))
        return error;
    folderPath = folderPath.parent_path();
    std::error_code error;
    std::filesystem::directory_iterator listing(folderPath, error);
    if (error)
        return ERROR_PATH_NOT_FOUND;
    // increment reports a failure through error, which ends the loop; a listing that broke off is
    // then returned as an error, not as a shorter result.
    for (; !error && listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        const auto& path = listing->path();
        const std::u16string entryName = nimbrel::kernel::FromUtf8(path.filename().string());
        WIN32_FIND_DATAW data;
        if (FindSearch::Matches(name, entryName) && Describe(path, entryName, data))
            entries.push_back(data);
    }
    if (error)
        return ERROR_PATH_NOT_FOUND;
    if (entries.empty())
        return ERROR_FILE_NOT_FOUND;
    // The host lists a folder in no set order, so the entries are sorted by name without regard to
    // case.
    std::sort(entries.begin(), entries.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
        return nimbrel::kernel::FoldCase(a.cFileName) < nimbrel::kernel::FoldCase(b.cFileName);
    });
    return ERROR_SUCCESS;
}

}  // namespace

HANDLE WINAPI FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData)
{
    if (!fileName || !*fileName || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    try {
        std::vector<WIN32_FIND_DATAW> entries;
        if (const DWORD error = Collect(fileName, entries)) {
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
        auto search = std::make_shared<FindSearch>(std::move(entries));
        // The result needs no check, because Collect succeeded and so there is a first entry.
        search->Next(*findData);
        return nimbrel::kernel::InsertHandle(std::move(search));
    } catch (const std::exception&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
}

BOOL WINAPI FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData)
{
    const auto search = nimbrel::kernel::LookupHandleAs<FindSearch>(findFile);
    if (!search) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!search->Next(*findData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE findFile)
{
    // The lookup by type comes first, so a handle of another kind is refused and stays in its
    // table.
    if (!nimbrel::kernel::LookupHandleAs<FindSearch>(findFile) || !nimbrel::kernel::RemoveHandle(findFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
