// The test stand-in for the shell library: the capability query answers yes
// for 0x200 only, and the single-instance function reports what it was given.
#include "windows.h"

extern "C" DWORD WINAPI TestCapability(DWORD mask)
{
    return mask == 0x200 ? 1 : 0;
}

// An earlier instance "exists" for flags 1; the handle and window carry the
// flags so that the test sees them passed through.
extern "C" HRESULT WINAPI TestPreviousInstance(LPCWSTR windowClass, DWORD flags, HANDLE* handle, HWND* window, BOOL* found)
{
    if (!windowClass || !handle || !window || !found)
        return E_INVALIDARG;
    if (wcscmp(windowClass, u"NimbrelClass") != 0)
        return E_INVALIDARG;
    *handle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x1000 + flags));
    *window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x2000 + flags));
    *found = flags == 1;
    return S_OK;
}
