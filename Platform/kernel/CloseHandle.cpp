// CloseHandle for every kind of kernel handle.
#include "winbase.h"

#include "kernel/KernelObject.h"

BOOL WINAPI CloseHandle(HANDLE handle)
{
    if (!nimbrel::kernel::RemoveHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
