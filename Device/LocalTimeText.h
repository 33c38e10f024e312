// Times as the device tool reads and writes them: "YYYY-MM-DD HH:MM:SS" in
// the local time of the device's time zone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "windef.h"

namespace nimbrel::tool {

std::string FormatFields(const SYSTEMTIME& fields);

// The device-local text of a UTC moment.
std::string LocalTimeText(std::int64_t utcMicros);

// The fields of a "YYYY-MM-DD HH:MM:SS" text; a CommandError that names the
// command for any other text.
SYSTEMTIME ParseTimeFields(const std::string& text, std::string_view command);

// A device-local time text as UTC microseconds; a CommandError for a text of
// another form or a time that does not exist.
std::int64_t ParseLocalTime(const std::string& text, std::string_view command);

}  // namespace nimbrel::tool
