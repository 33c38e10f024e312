// The timed starts that CeRunAppAtTime registers, kept in device.db: one per
// program path, the time in UTC. The device's services (nimbrel-device
// daemon, `wakeups fire`) start the due ones with StartDueWakeUps.
//
// The functions throw device::DeviceError when device.db fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"
#include "winerror.h"

namespace nimbrel::notify {

struct WakeUp {
    // The path as registered (quotes kept).
    std::u16string path;
    std::int64_t utcMicros = 0;
};

// Registers or replaces the program's start. Paths with and without quotes
// around them name the same program.
void SetWakeUp(std::u16string_view path, std::int64_t utcMicros);
// False when the program had no registration.
bool RemoveWakeUp(std::u16string_view path);

// Every registration, earliest first.
std::vector<WakeUp> ListWakeUps();
// The earliest registered time.
std::optional<std::int64_t> NextWakeUp();

struct StartedWakeUp {
    WakeUp wakeUp;
    // ERROR_SUCCESS, or why the program could not be started.
    DWORD error = ERROR_SUCCESS;
    DWORD processId = 0;
};

// The command line of a timed start.
inline constexpr char16_t WakeUpCommandLine[] = u"AppRunAtTime";

// Starts every program whose time is not after `nowUtcMicros`, each once:
// its registration is removed as it is taken, so that no other process
// starts it too, unless it was replaced by a new time meanwhile.
std::vector<StartedWakeUp> StartDueWakeUps(std::int64_t nowUtcMicros);

}  // namespace nimbrel::notify
