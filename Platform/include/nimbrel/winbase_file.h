// Kernel functions: file. Included by winbase.h.
#pragma once

#include "windef.h"
