// Kernel functions: local memory. Included by winbase.h.
#pragma once

#include <cstring>

#include "windef.h"

// Declares the local heap calls, where LocalFree releases what LocalAlloc returned, and maps the
// memory macros onto the C library.
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define NONZEROLPTR LMEM_FIXED

WINBASEAPI HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
WINBASEAPI HLOCAL WINAPI LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags);
WINBASEAPI HLOCAL WINAPI LocalFree(HLOCAL memory);
WINBASEAPI SIZE_T WINAPI LocalSize(HLOCAL memory);

#define CopyMemory(d, s, n) std::memcpy((d), (s), (n))
#define MoveMemory(d, s, n) std::memmove((d), (s), (n))
// The macro takes the count before the value, while memset wants the value first.
#define FillMemory(d, n, v) std::memset((d), (v), (n))
#define ZeroMemory(d, n) std::memset((d), 0, (n))
