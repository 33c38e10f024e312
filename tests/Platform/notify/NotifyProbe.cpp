// A device program for the notification tests. Normally it writes its
// command line to "\notify-probe-PID.txt" on the device and exits, so that
// every start leaves its own file. With the command line "register-window"
// it registers a window notification on the time state, writes its file and
// waits (at most a minute) to be terminated.
#include <string>

#include "windows.h"
#include "regext.h"
#include "snapi.h"

namespace {

bool WriteStartFile(const std::u16string& text)
{
    std::u16string name = u"\\notify-probe-";
    for (const char c : std::to_string(GetCurrentProcessId()))
        name += static_cast<char16_t>(c);
    name += u".txt";
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(char16_t)), &written, nullptr);
    CloseHandle(file);
    return wrote;
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    const std::u16string line = commandLine ? commandLine : u"";
    if (line == u"register-window") {
        HREGNOTIFY notify = nullptr;
        const HRESULT result = RegistryNotifyWindow(SN_TIME_ROOT, SN_TIME_PATH, SN_TIME_VALUE,
            reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x4242)), 1029, 7, nullptr, &notify);
        if (FAILED(result) || !WriteStartFile(line))
            return 1;
        Sleep(60000);
        return 0;
    }
    return WriteStartFile(line) ? 0 : 1;
}
