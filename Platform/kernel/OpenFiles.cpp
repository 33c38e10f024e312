/*
 * Tracks, per device and inode, the access and sharing of each recorded open in this process. Open
 * adds a record if it agrees with all present ones, Close removes one, and Allows asks without
 * recording. Close must get the same access and share values as Open, because records carry no
 * handle and are matched by value.
 */
#include "kernel/OpenFiles.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "winbase.h"

namespace nimbrel::kernel {
namespace {

struct Opening {
    DWORD access;
    DWORD share;
    bool operator==(const Opening&) const = default;
};

// Two opens coexist when each one's access is shared by the other.
bool Compatible(const Opening& a, const Opening& b)
{
    // Checked in both directions: a reader sharing only reads blocks a later writer, and a writer
    // already present blocks a reader that does not share writes.
    auto shares = [](const Opening& holder, const Opening& other) {
        if ((other.access & GENERIC_READ) && !(holder.share & FILE_SHARE_READ))
            return false;
        if ((other.access & GENERIC_WRITE) && !(holder.share & FILE_SHARE_WRITE))
            return false;
        return true;
    };
    return shares(a, b) && shares(b, a);
}

}  // namespace

struct OpenFiles::State {
    std::mutex mutex;
    std::map<FileId, std::vector<Opening>> files;
};

OpenFiles::OpenFiles() : state_(new State) {}

OpenFiles& OpenFiles::Instance()
{
    static OpenFiles* files = new OpenFiles;
    return *files;
}

bool OpenFiles::Open(FileId file, DWORD access, DWORD share)
{
    // Other access bits are dropped here and in Close alike, so the two records compare equal.
    const Opening opening{access & (GENERIC_READ | GENERIC_WRITE), share};
    std::lock_guard lock(state_->mutex);
    auto& openings = state_->files[file];
    const bool compatible =
        std::all_of(openings.begin(), openings.end(), [&](const Opening& other) { return Compatible(other, opening); });
    if (!compatible) {
        if (openings.empty())
            state_->files.erase(file);
        return false;
    }
    openings.push_back(opening);
    return true;
}

void OpenFiles::Close(FileId file, DWORD access, DWORD share)
{
    const Opening opening{access & (GENERIC_READ | GENERIC_WRITE), share};
    std::lock_guard lock(state_->mutex);
    const auto it = state_->files.find(file);
    if (it == state_->files.end())
        return;
    auto& openings = it->second;
    // Removes a single match, so identical opens each need their own Close.
    if (const auto found = std::find(openings.begin(), openings.end(), opening); found != openings.end())
        openings.erase(found);
    if (openings.empty())
        state_->files.erase(it);
}

bool OpenFiles::Allows(FileId file, DWORD share)
{
    std::lock_guard lock(state_->mutex);
    const auto it = state_->files.find(file);
    if (it == state_->files.end())
        return true;
    // Each requested bit must be shared by every open: one open with only FILE_SHARE_READ refuses
    // FILE_SHARE_DELETE.
    return std::all_of(
        it->second.begin(), it->second.end(), [&](const Opening& opening) { return (opening.share & share) == share; });
}

}  // namespace nimbrel::kernel
