#include "shell/Capabilities.h"

#include "device/Config.h"

namespace nimbrel::shell {

DWORD QueryCapabilities(DWORD mask)
{
    if (mask == 0)
        return 0;
    try {
        const auto bits = static_cast<DWORD>(device::GetConfigInt("shell.capabilities"));
        return (bits & mask) == mask ? 1 : 0;
    } catch (...) {
        return 0;  // a device that cannot be read has no capabilities to report
    }
}

}  // namespace nimbrel::shell
