// A second process for the cross-process tests: it shows one top-level
// window of the class and title it is given, prints its handle and the id
// it got for a registered message, and serves its window until closed.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "windows.h"

#include "kernel/Unicode.h"

namespace {

UINT registered = 0;

LRESULT CALLBACK PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_USER + 1:  // a sum, to show both parameters arrived
        return static_cast<LRESULT>(wParam) + lParam;
    case WM_USER + 2:  // sends back to the caller's window while the caller waits
        return 2 * SendMessageW(reinterpret_cast<HWND>(wParam), WM_USER + 3, 0, 0);
    case WM_USER + 4:  // ends without answering
        std::fflush(stdout);
        _exit(3);
    case WM_DESTROY:
        PostQuitMessage(18);
        return 0;
    default:
        if (message == registered)
            return static_cast<LRESULT>(registered);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: user-peer CLASS TITLE\n");
        return 2;
    }
    const std::u16string className = nimbrel::kernel::FromUtf8(argv[1]);
    const std::u16string title = nimbrel::kernel::FromUtf8(argv[2]);
    registered = RegisterWindowMessageW(u"Nimbrel.PeerTest");
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PeerProc;
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassW(&windowClass))
        return 2;
    const HWND window = CreateWindowExW(0, className.c_str(), title.c_str(), WS_POPUP | WS_VISIBLE, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return 2;
    std::printf("ready %llu %u\n", static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)), registered);
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return static_cast<int>(msg.wParam);
}
