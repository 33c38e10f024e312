/*
 * Settles which host directory holds the device and derives the other paths from it. The choice is
 * made at the first call of Directory() and kept until SetDirectory replaces it and raises the
 * generation number.
 */
#include "device/DeviceDirectory.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "device/DeviceError.h"

namespace nimbrel::device {
namespace {

// Guards chosenDirectory and is not recursive: code that holds it must not call Directory().
std::mutex directoryMutex;
std::filesystem::path chosenDirectory;
std::atomic<unsigned> generation{1};

// Runs with directoryMutex held. An environment variable that is set but empty counts as unset.
std::filesystem::path DefaultDirectory()
{
    if (const char* explicitDirectory = std::getenv("NIMBREL_DEVICE"); explicitDirectory && *explicitDirectory)
        return std::filesystem::absolute(explicitDirectory);
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        return std::filesystem::path(dataHome) / "nimbrel" / "device";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share" / "nimbrel" / "device";
}

}  // namespace

std::filesystem::path Directory()
{
    std::lock_guard lock(directoryMutex);
    if (chosenDirectory.empty())
        chosenDirectory = DefaultDirectory();
    return chosenDirectory;
}

void SetDirectory(const std::filesystem::path& directory)
{
    std::lock_guard lock(directoryMutex);
    chosenDirectory = std::filesystem::absolute(directory);
    // Programs that the platform starts (wake-ups, notifications) must find
    // the same device.
    ::setenv("NIMBREL_DEVICE", chosenDirectory.c_str(), 1);
    // Raised once the new path is in place, so a thread that sees the new number also gets the new
    // directory.
    generation.fetch_add(1);
}

unsigned Generation()
{
    return generation.load();
}

std::filesystem::path DatabasePath()
{
    return Directory() / "device.db";
}

std::filesystem::path FileSystemRoot()
{
    return Directory() / "fs";
}

std::filesystem::path RunDirectory()
{
    return Directory() / "run";
}

void EnsureLayout()
{
    std::error_code error;
    // Taken once, so that all the folders belong to the same device even if SetDirectory runs
    // meanwhile. Folders that already exist are not an error.
    const auto root = Directory();
    for (const auto& folder : {root, root / "fs", root / "fs" / "My Documents", root / "fs" / "Windows", root / "run"}) {
        std::filesystem::create_directories(folder, error);
        if (error)
            throw DeviceError("cannot create " + folder.string() + ": " + error.message());
    }
}

}  // namespace nimbrel::device
