// Where the device's programs and libraries are: the folder of the running
// program and the folder of the platform library (both the build's bin
// folder), and how a module name is found there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace nimbrel::kernel {

// The running program's file (/proc/self/exe), with links resolved.
std::filesystem::path ProgramPath();

// A name without a folder is looked for beside the running program, then
// beside the platform library; a name with a folder is taken as it is
// (relative to the host's working folder). Returns the first existing file
// with links resolved, or nothing.
std::optional<std::filesystem::path> FindModuleFile(const std::string& name);

// True for a file that lies in the folder of the running program or of the
// platform library: the programs of the device.
bool IsDeviceProgram(const std::filesystem::path& path);

}  // namespace nimbrel::kernel
