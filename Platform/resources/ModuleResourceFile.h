// The resource file of a module, as the resource functions use it: found
// through the kernel's module table and remembered, so that a pointer into a
// loaded resource can later be traced back to its bounds (ResourceBytesFrom).
#pragma once

#include <optional>

#include "resources/ResourceFormat.h"
#include "windef.h"

namespace nimbrel::resources {

// The resource file of a module (null: the running program). Sets the last
// error and gives nothing when the handle is not a module
// (ERROR_MOD_NOT_FOUND) or the module has no readable resources
// (ERROR_RESOURCE_DATA_NOT_FOUND).
std::optional<ResourceFile> ModuleResourceFile(HMODULE module);

// A resource type or name as the API passes it: a number from
// MAKEINTRESOURCEW, "#123", or a name. Nothing for a null pointer or 0.
std::optional<ResourceKey> KeyFromName(LPCWSTR name);

}  // namespace nimbrel::resources
