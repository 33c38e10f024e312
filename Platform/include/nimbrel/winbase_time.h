// Kernel functions: time. Included by winbase.h.
#pragma once

#include "windef.h"
