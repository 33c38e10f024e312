#include "shell/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "device/DeviceDirectory.h"
#include "kernel/FileDescriptor.h"
#include "kernel/KernelObject.h"
#include "kernel/Unicode.h"

namespace nimbrel::shell {
namespace {

// The lock file of a class: window classes compare without regard to case,
// so the folded name is what counts. The file name keeps a readable part of
// the name (letters and digits only, so no name can reach outside run/) and a
// hash of the whole name that tells similar names apart.
std::filesystem::path LockPathOf(LPCWSTR className)
{
    const std::string folded = kernel::ToUtf8(kernel::FoldCase(className));
    std::string readable;
    for (char c : folded) {
        if (readable.size() >= 48)
            break;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            readable += c;
    }
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a, the same in every process
    for (unsigned char c : folded) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return device::RunDirectory() / ("instance-" + readable + "-" + hex + ".lock");
}

// Holds the lock file open and locked; the lock goes with the descriptor.
class InstanceLock : public kernel::KernelObject {
public:
    explicit InstanceLock(kernel::FileDescriptor file) : file_(std::move(file)) {}

private:
    kernel::FileDescriptor file_;
};

HRESULT FromErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    case ENOENT:
    case ENOTDIR: return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    case ENOMEM: return E_OUTOFMEMORY;
    default: return E_FAIL;
    }
}

}  // namespace

HRESULT FindInstance(LPCWSTR className, DWORD flags, HANDLE* handle, HWND* window, BOOL* found)
{
    (void)flags;  // no flags change what the function does
    if (!className || !*className || !handle || !window || !found)
        return E_INVALIDARG;
    *handle = nullptr;
    *window = nullptr;
    *found = FALSE;

    const std::filesystem::path path = LockPathOf(className);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    kernel::FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (file.Get() < 0)
        return FromErrno(errno);
    // A lock belongs to the open file, not the process: a second call in
    // this process finds the first one's lock held too.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return FromErrno(errno);
        *found = TRUE;
        *window = FindWindowW(className, nullptr);
        return S_OK;
    }
    auto lock = std::make_shared<InstanceLock>(std::move(file));
    *handle = kernel::InsertHandle(std::move(lock));
    return S_OK;
}

}  // namespace nimbrel::shell
