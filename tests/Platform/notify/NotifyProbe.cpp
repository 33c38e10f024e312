// A device program for the notification tests. Normally it writes its
// command line to "\notify-probe-PID.txt" on the device and exits, so that
// every start leaves its own file. With the command line "register-window"
// it registers a window notification on the time state, writes its file and
// waits (at most a minute) to be terminated. With "Probe.Window" (started by
// a notification of that name) it opens a hidden window of the class
// "NotifyProbeWindow" titled "Notify Probe", waits (at most 30 seconds) for
// message 1026 and writes "Probe.Window 1026 WPARAM".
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

std::u16string Number(UINT_PTR number)
{
    std::u16string text;
    for (const char c : std::to_string(number))
        text += static_cast<char16_t>(c);
    return text;
}

// Waits in a message loop for the notification's message.
int AwaitNotification(HINSTANCE instance, const std::u16string& line)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = u"NotifyProbeWindow";
    if (!RegisterClassW(&windowClass))
        return 1;
    HWND window = CreateWindowExW(0, u"NotifyProbeWindow", u"Notify Probe", WS_CAPTION, 0, 0, 100, 100, nullptr,
        nullptr, instance, nullptr);
    if (!window || !SetTimer(window, 1, 30000, nullptr))
        return 1;
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == 1026)
            return WriteStartFile(line + u" 1026 " + Number(message.wParam)) ? 0 : 1;
        if (message.message == WM_TIMER)
            return 2;
        DispatchMessageW(&message);
    }
    return 1;
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    const std::u16string line = commandLine ? commandLine : u"";
    if (line == u"Probe.Window")
        return AwaitNotification(instance, line);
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
