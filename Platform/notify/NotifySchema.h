// The notification area's tables in device.db.
#pragma once

namespace nimbrel::notify {

// notify_registrations: one row per notification registration; the watched
// value by root, folded key path and folded value name (indexed, since every
// registry write of every process looks there), the condition, the delivery
// and the state of the value last seen.
// notify_wakeups: one timed start per program, by the path without quotes.
void EnsureNotifySchema();

}  // namespace nimbrel::notify
