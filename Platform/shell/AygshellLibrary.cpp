// aygshell.so: the shell library as programs load it by name, with the two
// functions they reach by ordinal. Both live in the platform library, which
// every module of the process shares.
#include "windows.h"

#include "shell/Capabilities.h"
#include "shell/SingleInstance.h"

extern "C" HRESULT WINAPI ShellFindInstance(LPCWSTR className, DWORD flags, HANDLE* handle, HWND* window, BOOL* found)
{
    try {
        return nimbrel::shell::FindInstance(className, flags, handle, window, found);
    } catch (...) {
        return E_FAIL;
    }
}

extern "C" DWORD WINAPI ShellQueryCapability(DWORD mask)
{
    return nimbrel::shell::QueryCapabilities(mask);
}
