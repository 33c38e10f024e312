// The program of the single-instance tests, started twice: it asks the shell
// library (ordinal 209) for an earlier instance of its class. When there is
// one it prints "found <window>" and ends with 1; otherwise it shows a
// window of the class, prints "ready <window>" and serves it until it is
// closed or killed. It never closes the lock's handle: its end releases it.
#include <cstdio>
#include <string>

#include "windows.h"

#include "kernel/Unicode.h"

namespace {

typedef HRESULT(WINAPI* FindInstanceFunction)(LPCWSTR, DWORD, HANDLE*, HWND*, BOOL*);

unsigned long long Number(HWND hwnd)
{
    return static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(hwnd));
}

LRESULT CALLBACK PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell-instance-peer CLASS\n");
        return 2;
    }
    const std::u16string className = nimbrel::kernel::FromUtf8(argv[1]);
    const HMODULE shell = LoadLibraryW(u"aygshell");
    const FARPROC procedure = GetProcAddressW(shell, MAKEINTRESOURCEW(209));
    const auto find = reinterpret_cast<FindInstanceFunction>(reinterpret_cast<void (*)()>(procedure));
    if (!find)
        return 2;
    HANDLE lock = nullptr;
    HWND earlier = nullptr;
    BOOL found = FALSE;
    if (FAILED(find(className.c_str(), 0, &lock, &earlier, &found)))
        return 2;
    if (found) {
        std::printf("found %llu\n", Number(earlier));
        return 1;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PeerProc;
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassW(&windowClass))
        return 2;
    const HWND window = CreateWindowExW(0, className.c_str(), u"Instance", WS_POPUP | WS_VISIBLE, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return 2;
    std::printf("ready %llu\n", Number(window));
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
