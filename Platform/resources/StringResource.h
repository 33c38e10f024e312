// The strings of a resource file: each is an RT_STRING resource named by its
// id that holds the UTF-16 text and a zero terminator.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "resources/ResourceFormat.h"

namespace nimbrel::resources {

// The stored text of string `id`, ending before its terminator (which the
// view's data is followed by); nothing when the file has no such string or
// its resource is not a zero-terminated text.
std::optional<std::u16string_view> StoredString(const ResourceFile& file, std::uint32_t id);

}  // namespace nimbrel::resources
