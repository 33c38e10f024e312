// Kernel functions: memory. Included by winbase.h.
#pragma once

#include "windef.h"
