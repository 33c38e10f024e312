// A device program for the process tests. With the command line "block" it
// waits (at most a minute) to be terminated; otherwise it writes its command
// line and whether its instance is its own module to "\probe.txt" on the
// device and exits with the command line's length as its code.
#include <string>

#include "windows.h"

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    const std::u16string line = commandLine ? commandLine : u"";
    if (line == u"block") {
        Sleep(60000);
        return 0;
    }
    const bool ownInstance = instance && instance == GetModuleHandleW(nullptr);
    const std::u16string text = line + u"\n" + (ownInstance ? u"instance=program" : u"instance=other");
    HANDLE file = CreateFileW(u"\\probe.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 255;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(char16_t)), &written, nullptr);
    CloseHandle(file);
    return static_cast<int>(line.size());
}
