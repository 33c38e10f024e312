/*
 * Converts a UTC time to the device's local FILETIME and stores its raw bytes as a machine-wide
 * registry value.
 */
#include "notify/TimeState.h"

#include <cstring>
#include <vector>

#include "kernel/TimeZone.h"
#include "registry/Registry.h"
#include "snapi.h"

namespace nimbrel::notify {

LONG WriteTimeState(std::int64_t utcMicros)
{
    // Callers get an error code even when the conversion or the write throws.
    try {
        const FILETIME local = kernel::UtcToLocalFileTime(utcMicros);
        std::uint8_t bytes[sizeof local];
        std::memcpy(bytes, &local, sizeof local);
        return registry::SetValue(registry::Root::LocalMachine, SN_TIME_PATH, SN_TIME_VALUE, REG_BINARY, bytes);
    } catch (...) {
        return ERROR_REGISTRY_IO_FAILED;
    }
}

}  // namespace nimbrel::notify
