// The line devices of the device, as its configuration describes them:
// phone.line names the cellular line (empty: none), phone.number is that
// line's own number, phone.otherlines lists further lines (data and serial
// lines) that have no number.
#pragma once

#include <string>
#include <vector>

namespace nimbrel::tapi {

struct LineDevice {
    std::u16string name;
    // The line's own number; empty for a line without one.
    std::u16string number;
    bool cellular = false;
};

// The lines in device-id order: the further lines first, in the order
// configured, then the cellular line, so that a caller that wants the
// cellular line has to look for it by name as on a real phone. Blank entries
// of phone.otherlines are skipped and the names trimmed. Throws DeviceError
// when the configuration cannot be read.
std::vector<LineDevice> ConfiguredLines();

}  // namespace nimbrel::tapi
