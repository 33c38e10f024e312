// The device's data-protection key: 32 random bytes in device.key next to
// device.db (mode 0600, outside the device file system, so no device path
// reaches it). It is made on first use; a device that already has one keeps
// it, since everything protected before depends on it.
#pragma once

#include <sodium.h>

#include "windef.h"

namespace nimbrel::ole {

class DeviceKey {
public:
    static constexpr std::size_t Size = crypto_secretbox_KEYBYTES;

    DeviceKey() = default;
    ~DeviceKey();
    DeviceKey(const DeviceKey&) = delete;
    DeviceKey& operator=(const DeviceKey&) = delete;

    // Reads the key of the current device, creating it when there is none.
    // Returns ERROR_SUCCESS, ERROR_INVALID_DATA for a key file of the wrong
    // size or kind, or ERROR_GEN_FAILURE when it cannot be read or made.
    DWORD Load();

    const unsigned char* Bytes() const { return bytes_; }

private:
    unsigned char bytes_[Size] = {};
};

}  // namespace nimbrel::ole
