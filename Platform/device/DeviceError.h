// The one exception type of the platform's internals. It never crosses a
// platform API function: each API entry point catches it and returns the
// platform's error result.
#pragma once

#include <stdexcept>
#include <string>

namespace nimbrel::device {

class DeviceError : public std::runtime_error {
public:
    explicit DeviceError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace nimbrel::device
