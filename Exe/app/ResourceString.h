// Strings of the resource library, read in place.
#pragma once

#include "windows.h"

// String `id` of AppGlobals' ResourceLibrary: a pointer to the stored,
// zero-terminated text, valid while the library stays loaded. Null when no
// library is loaded or it has no such string.
LPCWSTR ResourceString(UINT id);
