// Kernel functions of the device platform. The declarations are grouped by
// part of the kernel in the nimbrel/winbase_*.h headers, included from here.
#pragma once

#include "windef.h"
#include "winerror.h"

#define INFINITE 0xFFFFFFFF

WINBASEAPI DWORD WINAPI GetLastError();
WINBASEAPI void WINAPI SetLastError(DWORD error);
WINBASEAPI BOOL WINAPI CloseHandle(HANDLE handle);

#include "nimbrel/winbase_memory.h"
#include "nimbrel/winbase_string.h"
#include "nimbrel/winbase_file.h"
#include "nimbrel/winbase_thread.h"
#include "nimbrel/winbase_module.h"
#include "nimbrel/winbase_time.h"
#include "nimbrel/winbase_system.h"
