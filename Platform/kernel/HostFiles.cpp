/*
 * Turns device paths into host paths and host errno values into platform error codes. HostPathOf
 * has the device's folders prepared before it translates a path. PathErrorFromErrno looks at the
 * file system again to tell a missing file from a missing folder and leaves the other values to
 * ErrorFromErrno.
 */
#include "kernel/HostFiles.h"

#include <cerrno>

#include "device/DeviceDirectory.h"
#include "device/DeviceError.h"
#include "kernel/DevicePath.h"

namespace nimbrel::kernel {

DWORD HostPathOf(LPCWSTR devicePath, std::filesystem::path& hostPath)
{
    // A device that was never used has no fs/ yet; its standard folders
    // exist on every device.
    static thread_local unsigned preparedGeneration = 0;
    // Each thread keeps the generation it last prepared and calls EnsureLayout again when that
    // changes. A failed attempt leaves the old value, so the next call tries again.
    if (preparedGeneration != device::Generation()) {
        try {
            device::EnsureLayout();
            preparedGeneration = device::Generation();
        } catch (const device::DeviceError&) {
            return ERROR_PATH_NOT_FOUND;
        }
    }
    return DevicePathToHost(devicePath, hostPath);
}

bool IsFileSystemRoot(const std::filesystem::path& hostPath)
{
    // Both paths are compared as text after normalizing, so links are not resolved.
    return hostPath.lexically_normal() == device::FileSystemRoot().lexically_normal();
}

DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    // rename gives EINVAL when a folder is moved into itself, which is thus reported as access
    // denied.
    case EINVAL:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EFBIG:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_GEN_FAILURE;
    }
}

DWORD PathErrorFromErrno(int error, const std::filesystem::path& hostPath)
{
    if (error != ENOENT)
        return ErrorFromErrno(error);
    std::error_code ignored;
    // A check that itself fails counts as a missing folder.
    return std::filesystem::is_directory(hostPath.parent_path(), ignored) ? ERROR_FILE_NOT_FOUND
                                                                           : ERROR_PATH_NOT_FOUND;
}

}  // namespace nimbrel::kernel
