// The test stand-in for the utility library: its two exports echo what they
// were given, and its detach leaves a file on the device so that a test can
// tell when the library was really unloaded.
#include "UtilsExports.h"

extern "C" HRESULT WINAPI TestCreateGuidString(LPWSTR buffer, UINT capacity)
{
    if (!buffer || capacity < 2)
        return E_OUTOFMEMORY;
    buffer[0] = u'G';
    buffer[1] = 0;
    // A result that tells the capacity arrived unchanged.
    return static_cast<HRESULT>(0x100 + capacity);
}

extern "C" HRESULT WINAPI TestSetCounterText(HWND window, int count, int limit)
{
    return static_cast<HRESULT>(reinterpret_cast<ULONG_PTR>(window) + 1000 * count + limit);
}

extern "C" BOOL WINAPI DllMain(HANDLE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_DETACH) {
        HANDLE file = CreateFileW(u"\\utils-detached.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    return TRUE;
}

// The stand-ins must have the exports' own signatures.
[[maybe_unused]] constexpr CreateGuidStringFunction GuidSignature = &TestCreateGuidString;
[[maybe_unused]] constexpr SetCounterTextFunction CounterSignature = &TestSetCounterText;
