// What an HREGNOTIFY stands for: a window registration of this process. The
// handle lives in the kernel's handle table, so a made-up or closed handle is
// refused instead of naming another process's registration.
#pragma once

#include <cstdint>

#include "kernel/KernelObject.h"

namespace nimbrel::notify {

class NotificationHandle : public kernel::KernelObject {
public:
    explicit NotificationHandle(std::int64_t registration);

    std::int64_t Registration() const { return registration_; }
    // False once the process points at another device, where the
    // registration's id names nothing of this process.
    bool OnCurrentDevice() const;

private:
    std::int64_t registration_;
    unsigned generation_;
};

}  // namespace nimbrel::notify
