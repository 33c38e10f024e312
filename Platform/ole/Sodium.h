// libsodium, initialised once for the area's random numbers and encryption.
#pragma once

namespace nimbrel::ole {

// False when libsodium could not be initialised; nothing random may be
// made then.
bool SodiumReady();

}  // namespace nimbrel::ole
