// The device configuration: screen, platform identity, locale, time zone,
// shell capabilities, the cellular line and vendor addresses. Every key has a
// default, so a device that was never configured behaves like a stock phone.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nimbrel::device {

struct ConfigKey {
    const char* name;
    const char* defaultValue;
    const char* description;
};

// Every key the device knows, in the order `config list` shows them.
const std::vector<ConfigKey>& ConfigKeys();

bool IsConfigKey(std::string_view key);

// The stored value, or the key's default. Throws DeviceError for an unknown key.
std::string GetConfig(std::string_view key);
// An integer key (decimal or 0x hex); the default when the stored text is not a number.
long long GetConfigInt(std::string_view key);

// Stores a value after checking it; throws DeviceError for an unknown key or
// a value the key cannot take.
void SetConfig(std::string_view key, std::string_view value);

// Every key with its current value.
std::vector<std::pair<std::string, std::string>> ListConfig();

}  // namespace nimbrel::device
