// Kernel functions: system. Included by winbase.h.
#pragma once

#include "windef.h"
