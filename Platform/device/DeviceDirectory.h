// Where the device lives on the host: the device directory with device.db,
// the device file system fs/ and run/ for the sockets and locks of running
// processes.
#pragma once

#include <filesystem>

namespace nimbrel::device {

// The device directory: the one set for this process, else $NIMBREL_DEVICE,
// else $XDG_DATA_HOME/nimbrel/device (~/.local/share/nimbrel/device).
std::filesystem::path Directory();

// Points this process at another device directory. Connections and caches
// that belong to the previous device are dropped at their next use; child
// processes started by the platform inherit the new directory.
void SetDirectory(const std::filesystem::path& directory);

// Changes every time SetDirectory is called; caches keyed to the device
// compare it to notice that they belong to a device no longer in use.
unsigned Generation();

std::filesystem::path DatabasePath();
std::filesystem::path FileSystemRoot();
std::filesystem::path RunDirectory();

// Creates the device directory and its fs/ and run/ folders when missing.
void EnsureLayout();

}  // namespace nimbrel::device
