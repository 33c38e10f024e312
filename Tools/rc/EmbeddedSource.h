// The C++ source that embeds a compiled resource file into an executable or
// library: the symbols nimbrel_resource_data and nimbrel_resource_size, with
// default visibility and C names, that the platform's loader looks up.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace nimbrel::rc {

std::string EmbeddedSource(std::span<const std::uint8_t> bytes, const std::string& scriptName);

}  // namespace nimbrel::rc
