/*
 * Turns module names into resolved file paths and decides whether a file belongs to the device.
 * The program's path and the platform's folder are worked out once and cached; the search and the
 * folder test both build on them. Paths pass through Resolved so that they can be compared
 * directly.
 */
#include "kernel/ModulePath.h"

#include <dlfcn.h>

#include "kernel/Module.h"

namespace nimbrel::kernel {
namespace {

// A path that cannot be resolved, for example because it does not exist, is only normalised as
// text, so no exception is thrown for it.
std::filesystem::path Resolved(const std::filesystem::path& path)
{
    std::error_code error;
    auto resolved = std::filesystem::canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

bool IsRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::filesystem::path ProgramPath()
{
    static const std::filesystem::path path = Resolved("/proc/self/exe");
    return path;
}

std::filesystem::path ProgramDirectory()
{
    return ProgramPath().parent_path();
}

std::filesystem::path PlatformDirectory()
{
    static const std::filesystem::path directory = [] {
        // Asks the host's loader which file contains this very function, which is the platform
        // library.
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&PlatformDirectory), &info) || !info.dli_fname)
            return ProgramDirectory();
        return Resolved(info.dli_fname).parent_path();
    }();
    return directory;
}

std::optional<std::filesystem::path> FindModuleFile(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (IsRegularFile(name))
            return Resolved(std::filesystem::absolute(name));
        return std::nullopt;
    }
    for (const auto& folder : {ProgramDirectory(), PlatformDirectory()}) {
        const auto candidate = folder / name;
        if (IsRegularFile(candidate))
            return Resolved(candidate);
    }
    return std::nullopt;
}

bool IsDeviceProgram(const std::filesystem::path& path)
{
    // Only files directly in one of the two folders count; subfolders do not.
    const auto folder = Resolved(path).parent_path();
    return folder == ProgramDirectory() || folder == PlatformDirectory();
}

}  // namespace nimbrel::kernel
