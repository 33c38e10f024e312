// The notification registrations in device.db, shared by every process of the
// device. Each registration remembers the value it last saw, so that a change
// fires once however many processes look at it, and a value written again
// with the same bytes fires nothing.
//
// The functions throw device::DeviceError when device.db fails; the API
// functions and the registry observer turn that into their error results.
#pragma once

#include <string_view>
#include <vector>

#include "notify/Registration.h"

namespace nimbrel::notify {

// Stores a registration and sets its id; the watched value's current state is
// what later changes are compared with. ERROR_ALREADY_EXISTS for an
// application registration whose name (compared without regard to case) is
// taken.
LONG AddRegistration(Registration& registration);

// False when there was no such registration.
bool RemoveRegistration(std::int64_t id);
bool RemoveNamedRegistration(std::u16string_view name);

// Every registration, oldest first, after dropping the window registrations
// of processes that have ended.
std::vector<Registration> ListRegistrations();

// A quick look whether any registration watches the value.
bool IsWatched(const WatchedValue& value);

// After a change of the value: the registrations that must deliver, their
// last-seen state brought up to date in the same transaction. Window
// registrations of ended processes are dropped on the way.
std::vector<Firing> CollectFirings(const WatchedValue& value);

}  // namespace nimbrel::notify
