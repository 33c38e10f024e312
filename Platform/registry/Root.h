// The predefined root keys as the registry's internals name them.
#pragma once

#include <optional>

#include "windef.h"

namespace nimbrel::registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine };

// The predefined handle of a root (HKEY_CURRENT_USER, ...).
HKEY RootHandle(Root root);

// The root that a predefined handle stands for; nothing for any other handle.
std::optional<Root> RootOfHandle(HKEY key);

// The long name of a root: "HKEY_CURRENT_USER".
const char* RootName(Root root);

}  // namespace nimbrel::registry
