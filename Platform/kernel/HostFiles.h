// The boundary between the device's file functions and the host's file
// system: device paths made host paths (with the device's folders in place)
// and host errors made the platform's error codes.
#pragma once

#include <filesystem>

#include "windef.h"

namespace nimbrel::kernel {

// The host path of a device path, after making sure the device's file system
// exists. Returns ERROR_SUCCESS or the error of DevicePathToHost.
DWORD HostPathOf(LPCWSTR devicePath, std::filesystem::path& hostPath);

// True for the root of the device file system, which cannot be deleted,
// moved or opened as a file.
bool IsFileSystemRoot(const std::filesystem::path& hostPath);

// The platform's error code for a host errno value.
DWORD ErrorFromErrno(int error);

// Like ErrorFromErrno, but a missing file whose folder is missing too is
// ERROR_PATH_NOT_FOUND, as the device reports it.
DWORD PathErrorFromErrno(int error, const std::filesystem::path& hostPath);

}  // namespace nimbrel::kernel
