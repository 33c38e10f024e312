// Device paths ("\My Documents\Nimbrel Backup.nbk") and where they live on the
// host (<device>/fs/My Documents/Nimbrel Backup.nbk). Nothing outside fs/ can
// be reached through a device path.
#pragma once

#include <filesystem>

#include "windef.h"
#include "winerror.h"

namespace nimbrel::kernel {

// Maps a device path to its host path. Both '\' and '/' separate; a path
// without a leading separator is taken from the root. Returns ERROR_SUCCESS,
// ERROR_INVALID_PARAMETER for null or empty, ERROR_INVALID_NAME for a name
// the device file system cannot hold, ERROR_FILENAME_EXCED_RANGE for one
// longer than MAX_PATH, or ERROR_ACCESS_DENIED for a path that would leave
// the device file system ("..").
DWORD DevicePathToHost(LPCWSTR devicePath, std::filesystem::path& hostPath);

// The device path of a host path inside fs/ ("\Windows\x"); empty for a host
// path outside it.
std::u16string HostPathToDevice(const std::filesystem::path& hostPath);

}  // namespace nimbrel::kernel
