// The answers of every GUI process to `nimbrel-device ui` (the requests of
// AutomationRequests.h). They are registered when the platform library is
// loaded, so any program of the device has them; each runs on a connection
// thread of the process's socket server, holds no lock while it sends a
// message, and reads the windows under the user area's rules.
#pragma once

namespace nimbrel::automation {

// Registers the request handlers (again: no harm).
void RegisterAutomationRequests();

}  // namespace nimbrel::automation
