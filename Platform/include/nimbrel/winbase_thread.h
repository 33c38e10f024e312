// Kernel functions: thread. Included by winbase.h.
#pragma once

#include "windef.h"
