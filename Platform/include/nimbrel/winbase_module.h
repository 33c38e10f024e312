// Kernel functions: module. Included by winbase.h.
#pragma once

#include "windef.h"
