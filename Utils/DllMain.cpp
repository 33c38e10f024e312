// The library's entry point. The library keeps no state, so there is nothing
// to set up or tear down for any reason the loader calls it with.
#include "windows.h"

extern "C" BOOL WINAPI DllMain(HANDLE, DWORD, LPVOID)
{
    return TRUE;
}
