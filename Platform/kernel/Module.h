// Modules as the loader keeps them: code libraries opened with the host's
// dynamic loader (exports found through their ordinal table), resource files
// loaded as data files, and the running executable. The resources area reads
// a module's resource bytes through ModuleResources.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "windef.h"

namespace nimbrel::kernel {

// The resource bytes of a module: the whole file of a data file, the bytes a
// code module or the executable embeds (the symbols nimbrel_resource_data and
// nimbrel_resource_size that the resource compiler generates), or empty.
// Those symbols are extern "C" with protected visibility: exported, so the
// loader finds them, but never interposed, so the program and a library can
// both embed resources (with default visibility the library's own references
// would bind to the program's copy).
// Null stands for the running program. The span stays valid until the
// module is freed.
std::span<const std::uint8_t> ModuleResources(HMODULE module);

// Checks a data file's bytes when LoadLibraryExW loads it as a data file; a
// file the validator refuses is not loaded (ERROR_BAD_FORMAT). The resources
// area installs its validator when the platform starts.
using ResourceValidator = bool (*)(std::span<const std::uint8_t> bytes);
void SetResourceValidator(ResourceValidator validator);

// True for a handle that LoadLibrary(Ex)W or GetModuleHandleW handed out and
// that has not been freed.
bool IsModule(HMODULE module);

// The folder of the running executable (searched first by LoadLibraryW).
std::filesystem::path ProgramDirectory();

// The folder of the platform library (searched second by LoadLibraryW). In a
// build both are the bin folder with every program and library of the device.
std::filesystem::path PlatformDirectory();

}  // namespace nimbrel::kernel
