/*
 * Supplies the device key by reading it from its file, which is made first if it does not exist.
 * Load opens the file and calls CreateKeyFile only when the open fails with ENOENT, then opens it
 * again. The bytes therefore come from the file even in the process that generated them, which is
 * what lets racing processes agree on one key.
 */
#include "ole/DeviceKey.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "device/DeviceDirectory.h"
#include "kernel/FileDescriptor.h"
#include "ole/Sodium.h"
#include "winerror.h"

namespace nimbrel::ole {
namespace {

using kernel::ReadAll;

// write() may take fewer bytes than asked, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes a fresh key to a private temporary file and links it into place.
// link() never replaces an existing file, so when two processes race, both
// end up reading the one key that won.
DWORD CreateKeyFile(const std::filesystem::path& path)
{
    // The temporary file is in the key's own directory because link() cannot cross file systems.
    // mkstemp puts the real name into pattern, which link and unlink then use.
    std::string pattern = (path.parent_path() / "device.key.XXXXXX").string();
    kernel::FileDescriptor fd(::mkstemp(pattern.data()));
    if (!fd.Valid())
        return ERROR_GEN_FAILURE;
    unsigned char key[DeviceKey::Size];
    randombytes_buf(key, sizeof(key));
    // The sync comes before the link, so the final name does not appear before the key's bytes
    // have been flushed.
    const bool written = ::fchmod(fd.Get(), 0600) == 0 && WriteAll(fd.Get(), key, sizeof(key)) && ::fsync(fd.Get()) == 0;
    sodium_memzero(key, sizeof(key));
    // EEXIST counts as success: another process's key is already in place, and Load reads that
    // one.
    const bool linked = written && (::link(pattern.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(pattern.c_str());
    return linked ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
}

}  // namespace

DeviceKey::~DeviceKey()
{
    sodium_memzero(bytes_, sizeof(bytes_));
}

DWORD DeviceKey::Load()
{
    if (!SodiumReady())
        return ERROR_GEN_FAILURE;
    const std::filesystem::path directory = device::Directory();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        return ERROR_GEN_FAILURE;
    const std::filesystem::path path = directory / "device.key";

    // O_NOFOLLOW makes the open fail when device.key is a symbolic link.
    const auto open = [&path] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); };
    int raw = open();
    if (raw < 0 && errno == ENOENT) {
        if (const DWORD created = CreateKeyFile(path); created != ERROR_SUCCESS)
            return created;
        raw = open();
    }
    kernel::FileDescriptor fd(raw);
    if (!fd.Valid())
        return ERROR_GEN_FAILURE;
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0)
        return ERROR_GEN_FAILURE;
    // A file of the wrong size is reported, not replaced.
    if (!S_ISREG(status.st_mode) || status.st_size != static_cast<off_t>(Size))
        return ERROR_INVALID_DATA;
    return ReadAll(fd.Get(), bytes_, Size) ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
}

}  // namespace nimbrel::ole
