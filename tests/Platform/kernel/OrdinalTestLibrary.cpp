// The library loaded by the module tests: functions reached by ordinal, an
// entry point that notes its detach on the device, and embedded resource bytes.
#include <cstddef>

#include "windows.h"

extern "C" int WINAPI AddNumbers(int a, int b)
{
    return a + b;
}

extern "C" LPCWSTR WINAPI LibraryTitle()
{
    return u"ordinal test";
}

extern "C" int WINAPI NamedExport()
{
    return 7;
}

namespace {
int attachCount = 0;
}

extern "C" int WINAPI AttachCount()
{
    return attachCount;
}

// Each attach counts; the detach leaves a file on the device, which the test
// looks for after the last FreeLibrary.
extern "C" BOOL WINAPI DllMain(HANDLE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        ++attachCount;
    if (reason == DLL_PROCESS_DETACH) {
        HANDLE file = CreateFileW(u"\\detached.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
            nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    return TRUE;
}

extern "C" __attribute__((visibility("protected"))) const unsigned char nimbrel_resource_data[] = {'l', 'i', 'b'};
extern "C" __attribute__((visibility("protected"))) const std::size_t nimbrel_resource_size = sizeof nimbrel_resource_data;
